// The formats and options as the README and the manual page describe them,
// held to the code's own lists: the recording's forms (run/replay_format.h),
// the options of the help text (run/options.h) and the key script's names
// of keys (devices/headless/key_script.h).

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "devices/headless/key_script.h"
#include "run/options.h"
#include "run/replay_format.h"

namespace {

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of the manual page's section `name` (from its .SH to the next).
std::vector<std::string> manual_section(const std::string& name) {
    std::vector<std::string> section;
    bool inside = false;
    for (const std::string& line : lines_of(BC_PROJECT_DIR "/data/bulls-cows.6")) {
        if (line.starts_with(".SH "))
            inside = line == ".SH " + name;
        else if (inside)
            section.push_back(line);
    }
    return section;
}

// A troff line as it reads: font changes and alternating-font macros
// (.B, .BI, .BR: their words run together) become their plain text.
std::string plain(const std::string& line) {
    std::string text = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    if (!std::regex_search(text, std::regex(R"(^\.(B|I|BI|BR|IR|RB|IB|RI)\s)"))) return text;
    std::string joined;
    const std::regex word(R"re("([^"]*)"|(\S+))re");
    for (auto it = std::sregex_iterator(text.begin() + static_cast<long>(text.find(' ')), text.end(), word);
         it != std::sregex_iterator(); ++it) {
        joined += (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
    }
    return joined;
}

// What follows each .TP of a manual section: the heads of its entries.
std::vector<std::string> entry_heads(const std::vector<std::string>& section) {
    std::vector<std::string> heads;
    for (std::size_t i = 0; i + 1 < section.size(); ++i) {
        if (section[i] == ".TP") heads.push_back(plain(section[i + 1]));
    }
    return heads;
}

}  // namespace

TEST(Documents, RecordingFormsAreTheReadmesAndTheManuals) {
    std::set<std::string> forms;
    for (const auto& item : run::kReplayForms) forms.insert(item.form());

    std::set<std::string> readme;  // the first cells of the README's table of lines
    const std::regex row(R"(^\| `([^`]+)` \|)");
    bool in_table = false;
    for (const std::string& line : lines_of(BC_PROJECT_DIR "/README.md")) {
        if (line == "| line | meaning |")
            in_table = true;
        else if (in_table && line.empty())
            break;
        std::smatch m;
        if (in_table && std::regex_search(line, m, row)) readme.insert(m[1]);
    }
    std::set<std::string> with_header = forms;
    with_header.insert(std::string(run::kReplayHeader));
    EXPECT_EQ(readme, with_header);

    const auto section = manual_section("RECORDINGS");
    const auto heads = entry_heads(section);
    EXPECT_EQ(std::set<std::string>(heads.begin(), heads.end()), forms);
    bool header_named = false;
    for (const std::string& line : section) header_named |= plain(line).starts_with(run::kReplayHeader);
    EXPECT_TRUE(header_named) << "the manual's RECORDINGS do not name the first line";
}

TEST(Documents, OptionsOfTheHelpAreTheManualsAndTheReadmes) {
    // "  --keys FILE       the key script": an option and its argument.
    std::set<std::string> usage;
    const std::regex option_line(R"(^ +(--[a-z]+(?: [^ ]+)?)(?:  |$))");
    std::istringstream help{run::help_text()};
    for (std::string line; std::getline(help, line);) {
        std::smatch m;
        if (std::regex_search(line, m, option_line)) usage.insert(m[1]);
    }
    ASSERT_GE(usage.size(), 10u);

    std::set<std::string> manual;  // "--help, -h" is "--help"
    for (const std::string& head : entry_heads(manual_section("OPTIONS"))) {
        manual.insert(head.substr(0, head.find(',')));
    }
    EXPECT_EQ(manual, usage);

    // Every option the README names is one of the help's: a code span that
    // begins with one, or one on a command line of the game.
    std::set<std::string> names;
    for (const std::string& option : usage) names.insert(option.substr(0, option.find(' ')));
    const std::regex spans(R"(`(--[a-z]+))");
    const std::regex commands(R"((^|\s)(--[a-z]+))");
    for (const std::string& line : lines_of(BC_PROJECT_DIR "/README.md")) {
        const bool command = line.find("bulls-cows ") != std::string::npos;
        const std::regex& named = command ? commands : spans;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), named); it != std::sregex_iterator(); ++it) {
            const auto name = (*it)[command ? 2 : 1].str();
            EXPECT_TRUE(names.count(name)) << "the README names " << name << ": " << line;
        }
    }
}

TEST(Documents, KeyNamesOfTheScriptAreTheReadmesAndTheManuals) {
    std::string readme_names = "`";  // "`enter esc ... del f1`…`f12`, or a byte 1…255"
    std::string manual_names;        // "enter, esc, ..., del, f1 to f12, or a byte 1 to 255."
    for (const auto& key : devices::headless::kNamedKeys) {
        readme_names.append(key.name).append(" ");
        manual_names.append(key.name).append(", ");
    }
    const std::string last = std::to_string(console::scan::kFunctionKeys);
    readme_names.append("f1`…`f").append(last).append("`, or a byte 1…255");
    manual_names.append("f1 to f").append(last).append(", or a byte 1 to 255.");

    bool in_readme = false;
    for (const std::string& line : lines_of(BC_PROJECT_DIR "/README.md")) {
        in_readme |= line.starts_with("| `key NAME [N]` |") && line.find(readme_names) != std::string::npos;
    }
    EXPECT_TRUE(in_readme) << "the README's key script table does not list " << readme_names;

    std::string manual;  // the section's text as one line
    for (const std::string& line : manual_section("KEY SCRIPTS")) manual += plain(line) + " ";
    EXPECT_NE(manual.find(manual_names), std::string::npos) << "the manual's KEY SCRIPTS do not list " << manual_names;
}
