/*
 * Checks how the desktop player's options are put together. The command line and the settings file
 * are each parsed into values that may be unset, and resolveOptions() lays them over defaults
 * drawn from an Environment: a flag wins over the file, and the file over the default. The two
 * parsers treat mistakes differently: a bad argument rejects the whole command line with a reason,
 * while a bad settings line is reported and skipped. The Environment is filled in by hand, so
 * results do not depend on the machine's own variables.
 */
#include "platform/desktop/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using desktop::CommandLine;
using desktop::Environment;
using desktop::PlayerOptions;
using desktop::SettingsFile;

using Args = std::vector<std::string>;

// For command lines that must parse. A failure is recorded with the parser's reason, and an empty
// CommandLine is returned so that the caller's checks can run on without reading an empty
// optional.
CommandLine parseOk(const Args& args) {
  std::string error;
  std::optional<CommandLine> cl = desktop::parseCommandLine(args, &error);
  EXPECT_TRUE(cl.has_value()) << error;
  return cl.value_or(CommandLine{});
}

// The common starting point for the resolve tests. The XDG directory is left unset, so the
// configuration directory comes from home.
Environment env() {
  Environment e;
  e.lang = "fr_FR.UTF-8";
  e.home = "/home/kid";
  e.executableDir = "/opt/pm/build";
  return e;
}

TEST(CommandLineTest, ReadsEveryOption) {
  // Every option at once, so that one swallowing too many or too few values would upset its
  // neighbours; --screenshot-at is the one that takes two. The seed is 2^64-1, the largest that
  // fits in 64 bits.
  CommandLine cl = parseOk({"--lang",
                            "fr",
                            "--seed",
                            "18446744073709551615",
                            "--assets",
                            "/a",
                            "--store",
                            "/s",
                            "--config",
                            "/c.ini",
                            "--analytics-host",
                            "h.example",
                            "--no-analytics",
                            "--size",
                            "800x600",
                            "--quit-after",
                            "2.5",
                            "--screenshot-at",
                            "1",
                            "out.png",
                            "--example",
                            "sunny_day",
                            "--record",
                            "s.script",
                            "--events",
                            "e.jsonl",
                            "--inject",
                            "i.txt"});
  EXPECT_EQ(cl.language, "fr");
  EXPECT_EQ(cl.seed, 18446744073709551615ull);
  EXPECT_EQ(cl.assetsDir, "/a");
  EXPECT_EQ(cl.storeDir, "/s");
  EXPECT_EQ(cl.configFile, "/c.ini");
  EXPECT_EQ(cl.analyticsHost, "h.example");
  EXPECT_TRUE(cl.noAnalytics);
  EXPECT_EQ(cl.windowWidth, 800);
  EXPECT_EQ(cl.windowHeight, 600);
  // 2.5 and 1 have exact binary forms, so comparing for equality is sound here.
  EXPECT_EQ(cl.quitAfter, 2.5);
  EXPECT_EQ(cl.screenshotAt, 1.0);
  EXPECT_EQ(cl.screenshotFile, "out.png");
  EXPECT_EQ(cl.example, "sunny_day");
  EXPECT_EQ(cl.recordFile, "s.script");
  EXPECT_EQ(cl.eventsFile, "e.jsonl");
  EXPECT_EQ(cl.injectFile, "i.txt");
  EXPECT_FALSE(cl.help);

  EXPECT_TRUE(parseOk({"--help"}).help);
  EXPECT_TRUE(parseOk({"-h"}).help);
  // Options that were not given must stay unset instead of taking a default, or resolveOptions()
  // could not let the settings file speak. The example is a plain string, where empty means not
  // given.
  CommandLine none = parseOk({});
  EXPECT_FALSE(none.language || none.seed || none.noAnalytics || none.quitAfter ||
               !none.example.empty());
}

TEST(CommandLineTest, RejectsBadArgumentsWithTheReason) {
  struct Case {
    Args args;
    // A part of the message that must appear, not the whole of it.
    const char* mentions;
  };
  // An empty value counts as a missing one. Numbers must be used up to their last character, so
  // "12x" fails instead of reading as 12, and the message quotes the text that was given. Sizes
  // have a lower and an upper bound, and times must be finite and not negative.
  const Case cases[] = {
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"--lang"}, "--lang: needs a value"},
      {{"--lang", ""}, "--lang: needs a value"},
      {{"--lang", "f r"}, "no spaces"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "12x"}, "'12x'"},
      {{"--seed", "18446744073709551616"}, "--seed"},  // one past the largest
      {{"--seed"}, "--seed: needs a value"},
      {{"--size", "800"}, "WxH"},
      {{"--size", "0x600"}, "WxH"},
      {{"--size", "800x99999"}, "WxH"},
      {{"--quit-after", "soon"}, "--quit-after"},
      {{"--quit-after", "-1"}, "--quit-after"},
      {{"--quit-after", "inf"}, "--quit-after"},
      {{"--screenshot-at", "1"}, "needs a FILE"},
      {{"--screenshot-at", "x", "f.png"}, "--screenshot-at"},
      {{"--store", "/s", "extra"}, "unknown argument 'extra'"},
      {{"--record"}, "--record: needs a value"},
      {{"--events", ""}, "--events: needs a value"},
      {{"--inject"}, "--inject: needs a value"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(desktop::parseCommandLine(c.args, &error).has_value()) << c.args[0];
    // The reason is part of the contract: a refusal with an empty or unrelated message fails too.
    EXPECT_NE(error.find(c.mentions), std::string::npos) << "error was: " << error;
  }
}

TEST(SettingsFileTest, ReadsKeysAndSkipsCommentsSectionsAndBlankLines) {
  std::vector<std::string> problems;
  // One text covers the reader's leniency: a comment with either mark, a section header that does
  // not affect the keys, blanks around key and value, a carriage return before the line feed, and
  // a last line with no line feed.
  SettingsFile f = desktop::parseSettingsFile(
      "# tracking\n[player]\n\n  analytics_host = stats.example.org  \r\n; off for the kids\n"
      "analytics=off\nlang = de",
      "settings.ini", &problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(f.analyticsHost, "stats.example.org");
  // The field is optional, so this demands a value that is present and false; an unset field would
  // not compare equal.
  EXPECT_EQ(f.analytics, false);
  EXPECT_EQ(f.language, "de");
}

TEST(SettingsFileTest, SwitchValues) {
  struct Case {
    const char* value;
    // No value means the text is refused: the setting stays unset.
    std::optional<bool> on;
  };
  // Letter case does not matter, as "ON" and "No" show. An unknown word is not read as off, and
  // neither is an empty value.
  const Case cases[] = {
      {"on", true},      {"ON", true},  {"yes", true}, {"1", true},      {"true", true},
      {"off", false},    {"No", false}, {"0", false},  {"false", false}, {"maybe", std::nullopt},
      {"", std::nullopt}};
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    SettingsFile f =
        desktop::parseSettingsFile(std::string("analytics = ") + c.value, "s.ini", &problems);
    EXPECT_EQ(f.analytics, c.on) << c.value;
    // A refused value costs exactly one problem, an accepted one none.
    EXPECT_EQ(problems.size(), c.on ? 0u : 1u) << c.value;
  }
}

TEST(SettingsFileTest, BadLinesAreReportedWithTheirNumberAndTheRestStillCounts) {
  std::vector<std::string> problems;
  // Four bad lines, each wrong in its own way: an unknown key, no equals sign, an empty host and a
  // host with a space in it. Reading goes on to the good fifth line.
  SettingsFile f = desktop::parseSettingsFile(
      "colour = green\nanalytics off\nanalytics_host =\nanalytics_host = a b\nlang = it\n",
      "my.ini", &problems);
  // Must stop the test when the count is off, since the lines below index into the list. Line
  // numbers in the messages start at 1.
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0], "my.ini:1: unknown key 'colour' (ignored)");
  EXPECT_NE(problems[1].find("my.ini:2: expected key = value"), std::string::npos);
  EXPECT_NE(problems[2].find("my.ini:3: analytics_host"), std::string::npos);
  EXPECT_NE(problems[3].find("my.ini:4: analytics_host"), std::string::npos);
  // A refused host leaves the field unset, not empty, so it does not count as a choice made in the
  // file.
  EXPECT_FALSE(f.analyticsHost.has_value());
  EXPECT_FALSE(f.analytics.has_value());
  EXPECT_EQ(f.language, "it");
}

TEST(SettingsFileTest, BinaryGarbageDoesNotStopTheReader) {
  const char raw[] = "\x00\xff=\x01\nanalytics=off\n\x7f";
  // The length is passed because the text begins with a zero byte, at which a plain C string would
  // end. The 1 taken off is the terminator that the compiler adds to the array.
  std::string text(raw, sizeof raw - 1);
  std::vector<std::string> problems;
  SettingsFile f = desktop::parseSettingsFile(text, "s.ini", &problems);
  EXPECT_EQ(f.analytics, false);
  // The lines before and after the good one give one problem each.
  EXPECT_EQ(problems.size(), 2u);
}

TEST(ConfigDirTest, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* dir;
  };
  // An absolute XDG directory comes first, then .config under home. With neither, a hidden
  // directory under the current one is used, so the result is never empty.
  const Case cases[] = {
      {"/x/cfg", "/home/kid", "/x/cfg/pellowmarn"},
      {"relative/cfg", "/home/kid", "/home/kid/.config/pellowmarn"},  // not absolute: ignored
      {"", "/home/kid", "/home/kid/.config/pellowmarn"},
      {"", "", "./.pellowmarn"},
  };
  for (const Case& c : cases) {
    Environment e;
    e.xdgConfigHome = c.xdg;
    e.home = c.home;
    EXPECT_EQ(desktop::defaultConfigDir(e), c.dir) << c.xdg << " " << c.home;
  }
  CommandLine cl;
  EXPECT_EQ(desktop::settingsFilePath(cl, env()), "/home/kid/.config/pellowmarn/settings.ini");
  // The flag names the file itself, so no directory or file name is added to it.
  cl.configFile = "/etc/pm.ini";
  EXPECT_EQ(desktop::settingsFilePath(cl, env()), "/etc/pm.ini");
}

TEST(ResolveOptionsTest, DefaultsComeFromTheEnvironment) {
  // The last argument is the seed to use when none was given on the command line. Passing it in
  // keeps the result predictable; seedFromClock then tells that it was taken.
  PlayerOptions o = desktop::resolveOptions(CommandLine{}, SettingsFile{}, env(), 777);
  EXPECT_EQ(o.language, "");  // the device's own: the locale's language
  EXPECT_EQ(o.seed, 777u);
  EXPECT_TRUE(o.seedFromClock);
  EXPECT_EQ(o.assetsDir, "/opt/pm/build/assets");
  // The store shares the configuration directory unless --store moves it.
  EXPECT_EQ(o.storeDir, "/home/kid/.config/pellowmarn");
  EXPECT_EQ(o.configFile, "/home/kid/.config/pellowmarn/settings.ini");
  EXPECT_EQ(o.analyticsHost, "");
  EXPECT_TRUE(o.analytics);
  EXPECT_EQ(o.windowWidth, 1024);
  EXPECT_EQ(o.windowHeight, 768);
  EXPECT_FALSE(o.quitAfter || o.screenshotAt || !o.example.empty());
}

TEST(ResolveOptionsTest, PackIsTheBuildTreesThenTheInstalledOneUnlessGiven) {
  // The presence of a pack beside the program is stated through the Environment's flag, so each
  // row can choose it freely. The program's directory is the one from env(), /opt/pm/build.
  struct Case {
    bool packBesideProgram;
    const char* installed;
    const char* flag;  // --assets, or null
    const char* expected;
  };
  // The first row has both packs and takes the one beside the program, so a build tree is not
  // overruled by an installed copy.
  const Case cases[] = {
      // The build tree: build/pellowmarn beside build/assets.
      {true, "/opt/pm/share/games/pellowmarn/assets", nullptr, "/opt/pm/build/assets"},
      // Installed: no pack beside the program, the installed one is taken.
      {false, "/usr/share/games/pellowmarn/assets", nullptr, "/usr/share/games/pellowmarn/assets"},
      // Built without an install layout: the program's directory, reported missing there.
      {false, "", nullptr, "/opt/pm/build/assets"},
      // --assets wins over both.
      {true, "/usr/share/games/pellowmarn/assets", "/tmp/pack", "/tmp/pack"},
      {false, "/usr/share/games/pellowmarn/assets", "/tmp/pack", "/tmp/pack"},
  };
  for (const Case& c : cases) {
    Environment e = env();
    e.packBesideProgram = c.packBesideProgram;
    e.installedAssetsDir = c.installed;
    CommandLine cl;
    // Assigned only when the row has a flag, so that the field otherwise stays unset.
    if (c.flag) cl.assetsDir = c.flag;
    PlayerOptions o = desktop::resolveOptions(cl, SettingsFile{}, e, 1);
    EXPECT_EQ(o.assetsDir, c.expected)
        << c.packBesideProgram << " " << c.installed << " " << (c.flag ? c.flag : "-");
  }
}

TEST(ResolveOptionsTest, InstalledPackIsFoundFromTheProgramsDirectory) {
  struct Case {
    const char* executableDir;
    const char* fromProgram;
    const char* expected;
  };
  // The relative path is joined to the program's directory and ".." is folded away: /usr/games
  // with ../share/... gives /usr/share/.... Slashes at the end of either part leave no trace. An
  // empty relative path gives an empty result, not the program's directory; the pack test above
  // uses that empty value for a build without an install layout.
  const Case cases[] = {
      {"/usr/games", "../share/games/pellowmarn/assets", "/usr/share/games/pellowmarn/assets"},
      // A package unpacked into a scratch root keeps its layout.
      {"/tmp/root/usr/games", "../share/games/pellowmarn/assets",
       "/tmp/root/usr/share/games/pellowmarn/assets"},
      {"/usr/local/games/", "../share/games/pellowmarn/assets/",
       "/usr/local/share/games/pellowmarn/assets"},
      {"/opt/pm/bin", "data", "/opt/pm/bin/data"},
      {"/usr/games", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(desktop::installedAssetsDir(c.executableDir, c.fromProgram), c.expected)
        << c.executableDir << " + " << c.fromProgram;
}

TEST(ResolveOptionsTest, FlagsWinOverTheSettingsFileWhichWinsOverDefaults) {
  SettingsFile file;
  file.analyticsHost = "file.example";
  // Set to on so that --no-analytics below has something to overrule.
  file.analytics = true;
  file.language = "de";

  PlayerOptions fromFile = desktop::resolveOptions(CommandLine{}, file, env(), 1);
  EXPECT_EQ(fromFile.analyticsHost, "file.example");
  EXPECT_TRUE(fromFile.analytics);
  EXPECT_EQ(fromFile.language, "de");

  // Goes through the real parser, so the flags are tested from their text to the final options.
  // Each value differs from the file's or from the default.
  CommandLine cl = parseOk({"--analytics-host", "flag.example", "--no-analytics", "--lang", "es",
                            "--seed", "0", "--store", "/tmp/s"});
  PlayerOptions fromFlags = desktop::resolveOptions(cl, file, env(), 1);
  EXPECT_EQ(fromFlags.analyticsHost, "flag.example");
  EXPECT_FALSE(fromFlags.analytics);
  EXPECT_EQ(fromFlags.language, "es");
  EXPECT_EQ(fromFlags.seed, 0u);  // 0 is a seed like any other, not "none"
  EXPECT_FALSE(fromFlags.seedFromClock);
  EXPECT_EQ(fromFlags.storeDir, "/tmp/s");

  // The file can switch analytics off by itself, with no flag given.
  SettingsFile off;
  off.analytics = false;
  EXPECT_FALSE(desktop::resolveOptions(CommandLine{}, off, env(), 1).analytics);
}

TEST(UsageTest, DocumentsEveryOptionAndTheSettingsFile) {
  std::string usage = desktop::usageText();
  // Looks for the words only, in any order or place. A new option belongs in this list as well as
  // in the usage text.
  for (const char* word :
       {"--lang", "--seed", "--assets", "--store", "--config", "--analytics-host", "--no-analytics",
        "--size", "--quit-after", "--screenshot-at", "--example", "--record", "--events",
        "--inject", "--help", "settings.ini", "analytics_host", "analytics = off", "play.sh"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
