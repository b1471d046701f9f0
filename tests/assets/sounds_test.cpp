// Checks of the sound files in assets/mp3/: every file the application plays exists under its
// exact name, decodes with SDL_mixer and is not silent; narrations are long enough for their
// scripts and were made from the scripts the lesson texts give today; the music is a long, quiet
// loop and the effects are short.

#include "content/content_document.h"
#include "tools/measure/text_fit.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using jt::content::ContentDocument;

const std::string kAssets = JT_ASSETS_DIR;
const std::string kNarration = std::string(JT_SOURCE_DIR) + "/tools/narration";

// Chooses which limits on length and loudness DecodesAndSuitsItsUse applies.
enum class Kind { Music, Effect, Narration };

struct Sound {
    std::string name;  // file name below mp3/, without ".mp3"
    Kind kind;
};

// The sound files the application plays, spelt as it opens them.
std::vector<Sound> sounds() {
    std::vector<Sound> s = {{"_BGM", Kind::Music}, {"_SFX_click", Kind::Effect}, {"_SFX_correct", Kind::Effect}};
    auto add = [&](const std::string& name) { s.push_back({name, Kind::Narration}); };
    // Both ends are included: 0 to 4 adds five names.
    auto range = [&](const std::string& prefix, int first, int last) {
        for (int i = first; i <= last; ++i) add(prefix + std::to_string(i));
    };
    add("Home");
    range("AI-PlMata_", 0, 4);
    range("AI-BMata_", 0, 9);
    add("AI-Telinga_0a");
    add("AI-Telinga_0b");
    range("AI-Telinga_", 1, 9);
    range("AI-Hidung_", 0, 3);
    // Upper and lower case differ between these names and must stay as the files are spelt, or a
    // case-sensitive file system will not find them.
    range("AI-lidah_", 0, 5);
    range("AI-kulit_", 0, 6);
    range("PD-jantung_", 0, 6);
    for (const char* n : {"AI-Penyakit-Mata", "AI-Penyakit-Telinga", "AI-Penyakit-Hidung", "AI-Penyakit-Lidah",
                          "AI-Penyakit-Kulit", "PD-Penyakit", "PD-Pembuluh", "PD-SistemBesar", "PD-SistemKecil"})
        add(n);
    // the quiz questions read aloud
    for (const char* quiz : {"Soal-AI_", "Soal-PD_"}) range(quiz, 1, 10);
    // The narrations add up to 80: 51 from Home and the numbered screens, 9 from the list of
    // single names and 20 quiz questions. TableCoversExactlyTheNarrationFiles checks this total,
    // so a new narration changes it too.
    return s;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Sound.
void PrintTo(const Sound& s, std::ostream* os) { *os << s.name << ".mp3"; }

struct Row {
    std::string kind, source;
};

// tools/narration/narrations.txt: name -> how its script is made.
std::map<std::string, Row> narration_table() {
    std::map<std::string, Row> rows;
    std::istringstream in(jt::measure::read_file(kNarration + "/narrations.txt").value_or(""));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, kind, source;
        fields >> name >> kind >> source;
        // A name listed twice keeps only its last row.
        rows[name] = {kind, source};
    }
    return rows;
}

std::map<std::string, std::string> manifest() {
    std::map<std::string, std::string> hashes;
    std::istringstream in(jt::measure::read_file(kNarration + "/manifest.txt").value_or(""));
    std::string name, hash;
    while (in >> name >> hash) hashes[name] = hash;
    return hashes;
}

// 64-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^64. Bytes
// are taken as unsigned so that those from 0x80 up are not sign-extended. The result has to equal
// the text stored in the manifest.
std::string fnv1a64(const std::string& s) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : s) h = (h ^ c) * 0x100000001B3ull;
    // Sixteen digits and the closing null. Zero padding keeps the length fixed, which matters
    // because hashes are compared as strings.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// An unreadable file is parsed as empty text. The exception makes the calling test fail with the
// file's path.
ContentDocument load(const std::string& relative) {
    auto doc = ContentDocument::parse(jt::measure::read_file(kAssets + "/" + relative).value_or(""));
    if (!doc) throw std::runtime_error("cannot read " + relative);
    return std::move(*doc);
}

// The script a narration must have been made from, derived from the lesson texts the same way
// tools/narration/generate derives it.
std::string expected_script(const Row& row, const ContentDocument& data, const ContentDocument& pages,
                            const ContentDocument& questions) {
    if (row.kind == "entry")
        return data.text(row.source + "/KET(infoTitle)") + ".\n" + data.text(row.source + "/KET(infoContent)") + "\n";
    if (row.kind == "content") return data.text(row.source + "/KET(infoContent)") + "\n";
    if (row.kind == "page") {
        const std::string base = "PAGE(" + row.source + ")";
        std::string out = pages.text(base + "/JUDUL") + ".\n" + pages.text(base + "/PEMBUKA") + "\n";
        // Sections are numbered from 1 and the first missing number ends the page: with 1, 2 and 4
        // present, only 1 and 2 are used.
        for (int n = 1; pages.contains(base + "/BAGIAN(" + std::to_string(n) + ")"); ++n) {
            const std::string section = base + "/BAGIAN(" + std::to_string(n) + ")";
            out += pages.text(section + "/SUBJUDUL") + ".\n" + pages.text(section + "/ISI") + "\n";
        }
        return out;
    }
    if (row.kind == "text") return jt::measure::read_file(kNarration + "/" + row.source).value_or("");
    if (row.kind == "question") {
        // QUIZ/N: the question, then each option after its letter, in the order A to D
        const std::string base = "KUIS(" + row.source.substr(0, row.source.find('/')) + ")/SOAL(" +
                                 row.source.substr(row.source.find('/') + 1) + ")";
        // Reading word by word and joining with single blanks removes line breaks and repeated
        // blanks from the question.
        std::istringstream words(questions.text(base + "/TANYA"));
        std::string out, w;
        while (words >> w) out += (out.empty() ? "" : " ") + w;
        out += "\n";
        for (const char* letter : {"A", "B", "C", "D"})
            out += std::string(letter) + ", " + questions.text(base + "/JAWAB(" + letter + ")") + ".\n";
        return out;
    }
    // An unknown kind gives an empty script, which the word count check then reports.
    return "";
}

// Counts only words holding a letter or digit, so "A, 12 - x" has three. Both the check for
// missing texts and the length limits of narrations use this count.
int word_count(const std::string& s) {
    std::istringstream in(s);
    std::string w;
    int n = 0;
    while (in >> w)
        if (std::any_of(w.begin(), w.end(), [](unsigned char c) { return std::isalnum(c); })) ++n;
    return n;
}

TEST(assets_narration, TableCoversExactlyTheNarrationFiles) {
    std::set<std::string> wanted, listed;
    for (const Sound& s : sounds())
        if (s.kind == Kind::Narration) wanted.insert(s.name);
    for (const auto& [name, row] : narration_table()) listed.insert(name);
    // Comparing whole sets shows names missing from the table as well as names the application
    // does not play.
    EXPECT_EQ(listed, wanted);
    EXPECT_EQ(wanted.size(), 80u);
}

// Checks a chain: lesson texts to script by comparing the text, then script to MP3 by comparing
// the script's hash with the one in the manifest. No sound is decoded here.
TEST(assets_narration, ScriptsFollowTheLessonTextsAndTheMp3sFollowTheScripts) {
    const ContentDocument data = load("data.xml");
    const ContentDocument pages = load("content/pages.xml");
    const ContentDocument questions = load("content/questions.xml");
    const auto hashes = manifest();
    for (const auto& [name, row] : narration_table()) {
        const std::string expected = expected_script(row, data, pages, questions);
        EXPECT_GT(word_count(expected), 3) << name << ": no text for " << row.source;
        const auto script = jt::measure::read_file(kNarration + "/scripts/" + name + ".txt");
        ASSERT_TRUE(script) << name << ": script missing";
        EXPECT_EQ(*script, expected) << name << ": script is stale, run tools/narration/generate";
        const auto it = hashes.find(name);
        ASSERT_NE(it, hashes.end()) << name;
        // Hashes the script on disk, not the expected one, so a stale script and a stale MP3 are
        // reported separately.
        EXPECT_EQ(it->second, fnv1a64(*script)) << name << ": MP3 is stale, run tools/narration/generate";
    }
}

struct Decoded {
    double seconds = 0;
    double rms = 0;   // of full scale
    double peak = 0;  // of full scale
    double join = 0;  // largest step between the last and the first frame, of full scale
};

class SoundFile : public testing::TestWithParam<Sound> {
protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // decode() counts on this format, with 16-bit samples and two interleaved channels; change
        // both together.
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }

    // Gives nothing when SDL_mixer cannot load the file. The chunk is owned here and is freed once
    // all values have been taken from it.
    static std::optional<Decoded> decode(const std::string& path) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return std::nullopt;
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        const std::size_t n = chunk->alen / 2;
        Decoded d;
        d.seconds = chunk->alen / (44100.0 * 2 * 2);
        // A double, because two squares of full-scale 16-bit samples already overflow an int.
        double sum = 0;
        int peak = 0;
        for (std::size_t k = 0; k < n; ++k) {
            sum += double(samples[k]) * samples[k];
            // Widened to int first, as 32768, the size of the lowest sample, does not fit in 16
            // bits.
            peak = std::max(peak, std::abs(int(samples[k])));
        }
        // Needs two whole stereo frames. Left is compared with left and right with right; a step
        // of 1638 gives 0.04998 and passes the music's limit of 0.05, while 1639 does not.
        if (n >= 4) {
            d.join = std::max(std::abs(int(samples[n - 2]) - samples[0]), std::abs(int(samples[n - 1]) - samples[1])) /
                     32768.0;
        }
        // An empty sound gets 0 instead of a division by zero, and so fails as silent.
        d.rms = n ? std::sqrt(sum / n) / 32768.0 : 0;
        d.peak = peak / 32768.0;
        Mix_FreeChunk(chunk);
        return d;
    }
};

TEST_P(SoundFile, DecodesAndSuitsItsUse) {
    const Sound& s = GetParam();
    const std::string path = kAssets + "/mp3/" + s.name + ".mp3";
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const auto d = decode(path);
    ASSERT_TRUE(d) << path << ": " << Mix_GetError();
    EXPECT_GT(d->rms, 0.01) << "silent";
    EXPECT_GT(d->peak, 0.1) << "silent";
    switch (s.kind) {
        case Kind::Music:
            EXPECT_GE(d->seconds, 30.0);
            EXPECT_LE(d->seconds, 90.0);
            EXPECT_LE(d->peak, 0.5) << "music must stay under the narration";
            EXPECT_LT(d->join, 0.05) << "the loop must join without a step";
            break;
        case Kind::Effect:
            EXPECT_GT(d->seconds, 0.02);
            EXPECT_LT(d->seconds, 1.0);
            break;
        case Kind::Narration: {
            const auto script = jt::measure::read_file(kNarration + "/scripts/" + s.name + ".txt");
            ASSERT_TRUE(script) << s.name << ": script missing";
            const int words = word_count(*script);
            // For 40 words the sound must last from 10 to 43 seconds, which catches one that is
            // cut short or belongs to another script.
            EXPECT_GE(d->seconds, 0.25 * words) << words << " words";
            EXPECT_LE(d->seconds, 1.0 * words + 3.0) << words << " words";
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(assets_mp3, SoundFile, testing::ValuesIn(sounds()),
                         [](const testing::TestParamInfo<Sound>& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "AI-kulit_0" becomes "AI_kulit_0". Names must still
                             // differ after the change.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
