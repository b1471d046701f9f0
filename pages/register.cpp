/*
 * Registers Page under each table row's class name, passing the row's address along.
 */
#include "pages/register.h"

#include "pages/page.h"
#include "screen/register.h"

namespace jt::pages {

void registerClasses(lib::Registry& registry) {
    for (const PageRow& row : pageTable()) screen::addScreen<Page>(registry, row.className, &row);
}

}  // namespace jt::pages
