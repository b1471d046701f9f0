/*
 * Checks how content XML is parsed and how text in it is found by path. The acceptance tables send
 * small documents through wrap() into ContentDocument::parse and compare the verdict and the text
 * at path "A". The lookup table asks text() and contains() about paths in one larger document,
 * which is parsed once for the suite and only read by the tests. A last test covers line ends and
 * moving a document.
 */
#include "content/content_document.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace {

using jt::content::ContentDocument;

// `whole` comes last and has a default, so a row may leave it out. Rows set it when the tags that
// wrap() adds would spoil the case.
struct AcceptCase {
    const char* what;
    std::string body;  // inside <ROOT>...</ROOT> unless `whole` is set
    bool accepted;
    std::string expected;  // text at path "A" when accepted
    bool whole = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.what; }

std::string wrap(const AcceptCase& c) { return c.whole ? c.body : "<ROOT>" + c.body + "</ROOT>"; }

class Acceptance : public testing::TestWithParam<AcceptCase> {};

TEST_P(Acceptance, ParsesOrRejects) {
    const AcceptCase& c = GetParam();
    const auto doc = ContentDocument::parse(wrap(c));
    ASSERT_EQ(doc.has_value(), c.accepted) << c.what;
    // For a rejected document there is no text to check, so `expected` goes unused in those rows.
    if (doc) {
        EXPECT_EQ(doc->text("A"), c.expected) << c.what;
    }
}

// A bare & stands for itself before a blank or a line break, but one followed by a letter or by
// the next tag must make parse fail. In the character reference row 65 and hex 42 give "AB", and
// hex e9 and 233 are the same number, so the UTF-8 bytes C3 A9 appear twice.
INSTANTIATE_TEST_SUITE_P(
    content_ampersands, Acceptance,
    testing::Values(AcceptCase{"bare & before a blank", "<A>Humor Berair & Bening</A>", true, "Humor Berair & Bening"},
                    AcceptCase{"bare & before a line break", "<A>x &\ny</A>", true, "x &\ny"},
                    AcceptCase{"bare & in an attribute", "<A id=\"p & q\">t</A>", true, "t"},
                    AcceptCase{"predefined entities", "<A>&amp; &lt; &gt; &quot; &apos;</A>", true, "& < > \" '"},
                    AcceptCase{"character references", "<A>&#65;&#x42;&#xe9;&#233;</A>", true, "AB\xC3\xA9\xC3\xA9"},
                    AcceptCase{"escaped & before a blank is not escaped twice", "<A>&amp; b</A>", true, "& b"},
                    AcceptCase{"& inside CDATA", "<A><![CDATA[a&b]]></A>", true, "a&b"},
                    AcceptCase{"& inside a comment", "<!-- a&b --><A>t</A>", true, "t"},
                    AcceptCase{"declaration and byte order mark",
                               "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ROOT><A>t</A></ROOT>", true,
                               "t", true},
                    AcceptCase{"& glued to a word", "<A>Tengah&Dalam</A>", false, ""},
                    AcceptCase{"unknown entity", "<A>&nbsp;</A>", false, ""},
                    AcceptCase{"character reference without digits", "<A>&#;</A>", false, ""},
                    AcceptCase{"character reference with a bad digit", "<A>&#x4G;</A>", false, ""},
                    AcceptCase{"& at the end of a text", "<A>a&</A>", false, ""}));

// The unclosed root is `whole` because wrap() would add the missing end tag, and the empty text
// because it would become an empty ROOT element. The unterminated comment is wrapped and swallows
// the closing tag.
INSTANTIATE_TEST_SUITE_P(content_malformed, Acceptance,
                         testing::Values(AcceptCase{"empty text", "", false, "", true},
                                         AcceptCase{"plain text", "just words", false, "", true},
                                         AcceptCase{"mismatched tags", "<A>t</B>", false, ""},
                                         AcceptCase{"unclosed root", "<ROOT><A>t</A>", false, "", true},
                                         AcceptCase{"unterminated comment", "<!-- <A>t</A>", false, ""},
                                         AcceptCase{"root of another name", "<DATA><A>t</A></DATA>", false, "", true}));

// Siblings are deliberately out of order, ids share prefixes, and same-named siblings without
// ids differ in what they hold, so that lookup by position or by prefix would give wrong answers.
const char* const kFixture = R"(<?xml version="1.0" encoding="utf-8"?>
<ROOT>
  <AI>
    <MATA>
      <ORGAN id="BMata">
        <PART id="10"><KET id="infoTitle">Sepuluh</KET></PART>
        <PART id="2">
          <KET id="infoContent">
             Teks kedua.   </KET>
          <KET id="infoTitle">Dua</KET>
        </PART>
        <PART id="1"><KET id="infoTitle">Satu</KET></PART>
        <PART id="5"><KET id="infoContent">Paragraf pertama.
Paragraf kedua.</KET></PART>
      </ORGAN>
      <ORGAN id="PlMata"><KET id="infoTitle">Pelindung Mata</KET></ORGAN>
      <KET id="infoTitle">Mata</KET>
    </MATA>
    <HIDUNG>
      <ORGAN><KET id="infoTitle">Kosong</KET></ORGAN>
      <ORGAN><PART id="1"><KET id="infoTitle">Rambut-rambut Halus</KET></PART></ORGAN>
      <KET id="infoContent">a<!-- catatan -->b</KET>
    </HIDUNG>
  </AI>
</ROOT>
)";

struct LookupCase {
    const char* path;
    const char* expected;
    // Kept apart from `expected` because an element can exist without text: "AI/MATA" expects ""
    // and true, a missing path "" and false.
    bool exists;
};

// The quotes keep the empty path visible in a report.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << '"' << c.path << '"'; }

class Lookup : public testing::TestWithParam<LookupCase> {
protected:
    static void SetUpTestSuite() { doc_ = new ContentDocument(*ContentDocument::parse(kFixture)); }
    static void TearDownTestSuite() {
        delete doc_;
        doc_ = nullptr;
    }
    static ContentDocument* doc_;
};
ContentDocument* Lookup::doc_ = nullptr;

TEST_P(Lookup, FindsTextByPath) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(doc_->text(c.path), c.expected) << c.path;
    EXPECT_EQ(doc_->contains(c.path), c.exists) << c.path;
}

// Paths start below the root, so one that begins with ROOT finds nothing. Ids must match exactly:
// PART(1) must not stop at PART 10, which comes first, and neither "01" nor "bmata" matches. A
// step without an id may fit several siblings, so ORGAN/KET(infoTitle) has to pass over BMata,
// which has no KET directly below it, and answer from PlMata. Outer blanks are trimmed, while the
// line break between paragraphs stays.
INSTANTIATE_TEST_SUITE_P(
    content_paths, Lookup,
    testing::Values(LookupCase{"AI/MATA/ORGAN(BMata)/PART(1)/KET(infoTitle)", "Satu", true},
                    LookupCase{"AI/MATA/ORGAN(BMata)/PART(10)/KET(infoTitle)", "Sepuluh", true},
                    LookupCase{"AI/MATA/ORGAN(BMata)/PART(2)/KET(infoTitle)", "Dua", true},
                    LookupCase{"AI/MATA/ORGAN(BMata)/PART(2)/KET(infoContent)", "Teks kedua.", true},
                    LookupCase{"AI/MATA/ORGAN(BMata)/PART(5)/KET(infoContent)", "Paragraf pertama.\nParagraf kedua.",
                               true},
                    LookupCase{"AI/MATA/ORGAN(PlMata)/KET(infoTitle)", "Pelindung Mata", true},
                    LookupCase{"AI/MATA/KET(infoTitle)", "Mata", true},
                    LookupCase{"AI/MATA/ORGAN/KET(infoTitle)", "Pelindung Mata", true},
                    LookupCase{"AI/HIDUNG/ORGAN/PART(1)/KET(infoTitle)", "Rambut-rambut Halus", true},
                    LookupCase{"AI/HIDUNG/KET(infoContent)", "ab", true}, LookupCase{"AI/MATA", "", true},
                    LookupCase{"AI/MATA/ORGAN(BMata)/PART(01)/KET(infoTitle)", "", false},
                    LookupCase{"AI/MATA/ORGAN(bmata)/PART(1)/KET(infoTitle)", "", false},
                    LookupCase{"AI/MATA/ORGAN(BMata)/PART(3)/KET(infoTitle)", "", false},
                    LookupCase{"AI/MATA/ORGAN(BMata)/PART(1)/KET(infoContent)", "", false},
                    LookupCase{"ROOT/AI/MATA/KET(infoTitle)", "", false}, LookupCase{"", "", false},
                    LookupCase{"AI//MATA", "", false}, LookupCase{"AI/MATA/", "", false},
                    LookupCase{"AI/MATA/ORGAN(BMata", "", false}, LookupCase{"AI/MATA/ORGANBMata)", "", false}));

TEST(content_reader, LineEndsAreNormalisedAndMovedDocumentKeepsItsTree) {
    auto parsed = ContentDocument::parse("<ROOT>\r\n<A>satu\r\ndua</A>\r\n</ROOT>");
    ASSERT_TRUE(parsed);
    // The text is read from the new object alone, so a tree left behind in the old one would show
    // here.
    ContentDocument moved = std::move(*parsed);
    EXPECT_EQ(moved.text("A"), "satu\ndua");
}

}  // namespace
