/*
 * Feeds scenario text to parseScenario and checks both sides of its result, a Script of commands
 * or a ParseError. Accepted lines are rendered by describe() and compared as whole strings, while
 * rejected lines are matched by a fragment of the message plus the line number. Tables of single
 * lines cover the grammar; tables of whole texts cover line endings, line counting and stopping at
 * the first error. The last test cuts one text at each byte to show that a broken end gives an
 * error or a parse, but no exception.
 */
#include "app/scenario/scenario_parser.h"

#include "app/scenario/describe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rl::app::scenario {
namespace {

using test::describe;

// Parses text that should hold exactly one command and returns a pointer to it, or null with the
// reason in error. The command lives in a static Script, so the pointer outlasts the call but is
// stale after the next successful parse, which replaces that Script. A caller must finish with one
// command before asking for the next. The error string is written on failure and left as it was on
// success.
const Command* parseOne(std::string_view line, std::string& error) {
    static Script script;
    auto result = parseScenario(line, "t.scn");
    if (auto* e = std::get_if<ParseError>(&result)) {
        error = e->toString();
        return nullptr;
    }
    // The script is moved out of the local variant, which dies when the function returns; a
    // pointer into the variant itself would dangle.
    script = std::get<Script>(std::move(result));
    // A blank or comment line parses without error into zero commands, so success alone does not
    // make commands[0] valid. This check turns that case, and text with several commands, into a
    // reported failure.
    if (script.commands.size() != 1) {
        error = "expected one command, got " + std::to_string(script.commands.size());
        return nullptr;
    }
    return &script.commands[0];
}

// One accepted line and its complete describe() output. The whole text is compared, so a missing
// field, an extra field or a changed order fails the row.
struct GoodLine {
    const char* line;
    const char* parsed;
};

// Covers the accepted form of the commands together with the kind each operand gets. To add a
// command, give it a name and its fields in describe.cpp first, or its row will show "?" or lack a
// field that sits at its default. Rows with a zero, such as "frames 0" and "ads latency 0", prove
// that zero is a legal value and not taken for a missing one.
TEST(ScenarioParser, GoodLinesParseToTheirCommands) {
    // The same word can get a different kind by position: none is None after set and expect, but a
    // plain Word as an argument of call. Number kinds follow the spelling, so 3 and +2 are
    // Integers while 3.0 and 1E5 are Numbers. After prefs.str. the rest of the token is a single
    // key, dots and brackets included, and a # inside a token starts no comment. Durations are
    // turned into seconds: 30h is 30 * 3600 = 108000 and 1.5d is 1.5 * 86400 = 129600.
    const GoodLine cases[] = {
        // Time.
        {"fps 1", "Fps count=1"},
        {"fps 1000", "Fps count=1000"},
        {"frames 0", "Frames count=0"},
        {"frames 120", "Frames count=120"},
        {"wait 5.7", "Wait seconds=5.7"},
        {"wait 6", "Wait seconds=6"},
        {"wait 0", "Wait seconds=0"},
        {"wait 1e-5", "Wait seconds=1e-05"},
        {"until scene.name == \"GamePlay\" within 10",
         "Until path=scene/name op=== value=String:\"GamePlay\" seconds=10"},
        {"until GameManager.levelTotaltimer >= 2.5 within 0.5",
         "Until path=GameManager/levelTotaltimer op=>= value=Number:2.5 seconds=0.5"},
        // Process and scenes.
        {"launch", "Launch"},
        {"goto GamePlay", "Goto value=Word:GamePlay"},
        {"goto \"Main Menu\"", "Goto value=String:\"Main Menu\""},
        {"goto 0", "Goto value=Integer:0"},
        {"relaunch", "Relaunch"},
        {"relaunch crash", "RelaunchCrash word=crash"},
        // Setting state.
        {"set prefs.int.TOTALSCORE 500", "Set path=prefs/int/TOTALSCORE value=Integer:500"},
        {"set prefs.int.TOTALSCORE -3", "Set path=prefs/int/TOTALSCORE value=Integer:-3"},
        {"set prefs.str.jeep1color0 \"red\"", "Set path=prefs/str/jeep1color0 value=String:\"red\""},
        {"set prefs.str.key.with[odd]#chars \"\"",
         "Set path=prefs/str/key.with[odd]#chars value=String:\"\""},
        {"set MainMenu.levelSelected 3", "Set path=MainMenu/levelSelected value=Integer:3"},
        {"set vehicle.fuel 12.5", "Set path=vehicle/fuel value=Number:12.5"},
        {"set GameManager.paused true", "Set path=GameManager/paused value=Bool:true"},
        {"set GameManager.target none", "Set path=GameManager/target value=None"},
        {"set GameManager.spawn (1, 2.5, -3)", "Set path=GameManager/spawn value=Vector:(1,2.5,-3)"},
        // Acting.
        {"call MainMenu.clickfunction PLAY", "Call path=MainMenu/clickfunction arg=Word:PLAY"},
        {"call GameManager.allFunctions pausebtn", "Call path=GameManager/allFunctions arg=Word:pausebtn"},
        {"call MainMenu.forDayLevels 0", "Call path=MainMenu/forDayLevels arg=Integer:0"},
        {"call VehicleSpawner.Spawn", "Call path=VehicleSpawner/Spawn"},
        {"call A.b 1 2.0 -1e3 true false \"two words\" none fail-next",
         "Call path=A/b arg=Integer:1 arg=Number:2 arg=Number:-1000 arg=Bool:true arg=Bool:false "
         "arg=String:\"two words\" arg=Word:none arg=Word:fail-next"},
        {"click GameManager.enigneonbtn", "Click path=GameManager/enigneonbtn"},
        {"click MainMenu.allLevels.child[3]", "Click path=MainMenu/allLevels/child/[3]"},
        {"click JeepColorSettings.colorsPanel1[\"Paint6\"][\"Button\"]",
         "Click path=JeepColorSettings/colorsPanel1/[\"Paint6\"]/[\"Button\"]"},
        {"click MainMenu.allLevels.child[\"Level1\"]", "Click path=MainMenu/allLevels/child/[\"Level1\"]"},
        {"expect GameManager.gamePlayPanels[\"PausePanel\"].active == true",
         "Expect path=GameManager/gamePlayPanels/[\"PausePanel\"]/active op=== value=Bool:true"},
        {"trigger checkpoint", "Trigger count=0 text=\"checkpoint\""},
        {"trigger respawnplane 1", "Trigger count=1 text=\"respawnplane\""},
        {"trigger \"finish line\" 2", "Trigger count=2 text=\"finish line\""},
        {"autopilot on", "Autopilot word=on on=true"},
        {"autopilot off", "Autopilot word=off on=false"},
        // Ads.
        {"ads fill on", "AdsFill word=fill on=true"},
        {"ads fill off", "AdsFill word=fill on=false"},
        {"ads latency 0.5", "AdsLatency word=latency seconds=0.5"},
        {"ads latency 0", "AdsLatency word=latency seconds=0"},
        {"ads watch", "AdsWatch word=watch"},
        {"ads close", "AdsClose word=close"},
        {"ads fail-next", "AdsFailNext word=fail-next"},
        {"ads secondary-ready on", "AdsSecondaryReady word=secondary-ready on=true"},
        {"ads secondary-ready off", "AdsSecondaryReady word=secondary-ready on=false"},
        {"ads secondary-finish rewardedVideo failed",
         "AdsSecondaryFinish word=secondary-finish text=\"rewardedVideo\" finish=failed"},
        {"ads secondary-finish video skipped",
         "AdsSecondaryFinish word=secondary-finish text=\"video\" finish=skipped"},
        {"ads secondary-finish video finished",
         "AdsSecondaryFinish word=secondary-finish text=\"video\" finish=finished"},
        // Clock and world clock.
        {"clock set 2024-02-29T23:59:59", "ClockSet word=set clock=2024-2-29 23:59:59"},
        {"clock set 2000-02-29T00:00:00", "ClockSet word=set clock=2000-2-29 0:0:0"},
        {"clock advance 30h", "ClockAdvance word=advance seconds=108000"},
        {"clock advance 90s", "ClockAdvance word=advance seconds=90"},
        {"clock advance 15m", "ClockAdvance word=advance seconds=900"},
        {"clock advance 1.5d", "ClockAdvance word=advance seconds=129600"},
        {"clock advance 0s", "ClockAdvance word=advance seconds=0"},
        {"worldclock up", "WorldclockUp word=up"},
        {"worldclock down", "WorldclockDown word=down"},
        {"worldclock answer \"{\\\"currentDateTime\\\": \\\"2024-01-01T00:00Z\\\"}\"",
         "WorldclockAnswer word=answer text=\"{\"currentDateTime\": \"2024-01-01T00:00Z\"}\""},
        {"worldclock answer \"\"", "WorldclockAnswer word=answer text=\"\""},
        {"screenshot menu.png", "Screenshot text=\"menu.png\""},
        {"screenshot 1.png", "Screenshot text=\"1.png\""},
        {"screenshot \"out dir/menu.png\"", "Screenshot text=\"out dir/menu.png\""},
        // echo keeps the rest of the line as written; one quoted string is unquoted.
        {"echo hello", "Echo text=\"hello\""},
        {"echo  level   one done  ", "Echo text=\"level   one done\""},
        {"echo say \"hi  there\" # not shown", "Echo text=\"say \"hi  there\"\""},
        {"echo \"  padded # kept\"", "Echo text=\"  padded # kept\""},
        {"echo a#b", "Echo text=\"a#b\""},
        {"echo", "Echo text=\"\""},
        // Expectations: every operator and value shape.
        {"expect scene.name == \"MainMenu\"", "Expect path=scene/name op=== value=String:\"MainMenu\""},
        {"expect GameManager.starsLifeCounter != 3",
         "Expect path=GameManager/starsLifeCounter op=!= value=Integer:3"},
        {"expect time.frame < 10", "Expect path=time/frame op=< value=Integer:10"},
        {"expect time.game <= 1.5", "Expect path=time/game op=<= value=Number:1.5"},
        {"expect vehicle.speed > -0.5", "Expect path=vehicle/speed op=> value=Number:-0.5"},
        {"expect vehicle.speed >= +2", "Expect path=vehicle/speed op=>= value=Integer:2"},
        {"expect time.scale ~= 0.00001", "Expect path=time/scale op=~= value=Number:1e-05"},
        {"expect time.scale == 1E5", "Expect path=time/scale op=== value=Number:1e+05"},
        {"expect time.scale == .5", "Expect path=time/scale op=== value=Number:0.5"},
        {"expect time.scale == 3.0", "Expect path=time/scale op=== value=Number:3"},
        {"expect GameManager.gamePlayPanels[5].active == true",
         "Expect path=GameManager/gamePlayPanels/[5]/active op=== value=Bool:true"},
        {"expect MainMenu.lvlstars[0].stars[5] == false",
         "Expect path=MainMenu/lvlstars/[0]/stars/[5] op=== value=Bool:false"},
        {"expect JeepColorSettings.car2wheels[0].WheelsRotation.enabled == true",
         "Expect path=JeepColorSettings/car2wheels/[0]/WheelsRotation/enabled op=== value=Bool:true"},
        {"expect a.grid[1][22] == 0", "Expect path=a/grid/[1]/[22] op=== value=Integer:0"},
        {"expect prefs.has.LastRewardTime == false",
         "Expect path=prefs/has/LastRewardTime op=== value=Bool:false"},
        {"expect DailyRewards.target == none", "Expect path=DailyRewards/target op=== value=None"},
        {"expect vehicle.position ~= (1, 2, 3)", "Expect path=vehicle/position op=~= value=Vector:(1,2,3)"},
        {"expect Smoke.startColor == (0.5,1,1,1)",
         "Expect path=Smoke/startColor op=== value=Vector:(0.5,1,1,1)"},
        {"expect a.b == (  1 ,\t2,3 )", "Expect path=a/b op=== value=Vector:(1,2,3)"},
        {"expect LevelRewardCount.gamePlaytimershow.text == @GameManager.showLevelTimer.text",
         "Expect path=LevelRewardCount/gamePlaytimershow/text op=== "
         "value=PathRef:GameManager/showLevelTimer/text"},
        {"expect time.game < @time.unscaled", "Expect path=time/game op=< value=PathRef:time/unscaled"},
        {"expect a.b == \"with \\\"quotes\\\" and \\\\ backslash\"",
         "Expect path=a/b op=== value=String:\"with \"quotes\" and \\ backslash\""},
        {"expect a.b == \"# not a comment\"", "Expect path=a/b op=== value=String:\"# not a comment\""},
        {"expect log \"level loaded\"", "ExpectLog word=log text=\"level loaded\""},
        {"expect nolog \"ERROR\"", "ExpectNolog word=nolog text=\"ERROR\""},
        // Blanks and comments around a command.
        {"\t  frames 3\t# three frames", "Frames count=3"},
        {"frames 3 #", "Frames count=3"},
    };
    for (const auto& c : cases) {
        std::string error;
        const Command* command = parseOne(c.line, error);
        // This has to be an ASSERT, since the next lines dereference the pointer; it ends the test
        // at the first line that does not parse. The EXPECTs below let the loop go on, so one run
        // can report several wrong renderings.
        ASSERT_NE(command, nullptr) << c.line << "\n  " << error;
        EXPECT_EQ(describe(*command), c.parsed) << c.line;
        EXPECT_EQ(command->line, 1) << c.line;
    }
}

// Checks the text kept beside the parsed values, which describe() does not print as such: the
// verb, the command's source, and the source of its path and value. Each parse reuses c, because
// the command from the parse before it is gone by then.
TEST(ScenarioParser, KeepsTheVerbAndTheLineAsWritten) {
    std::string error;
    const Command* c = parseOne("  expect  a.b   ==  \"x  y\"   # why", error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->verb, "expect");
    // Blanks at both ends and the trailing comment are dropped, but the runs of spaces between
    // words and inside the string stay as written.
    EXPECT_EQ(c->source, "expect  a.b   ==  \"x  y\"");
    EXPECT_EQ(c->path.text, "a.b");
    EXPECT_EQ(c->value.source, "\"x  y\"");

    // The file text is the eight characters "q\"b\\" with its quotes. Unescaping leaves four in
    // value.text: q, a quote, b and a backslash. value.source keeps all eight.
    c = parseOne("expect a.b == \"q\\\"b\\\\\"", error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->value.text, "q\"b\\");
    EXPECT_EQ(c->value.source, "\"q\\\"b\\\\\"") << "a message must show the string as the file wrote it";

    c = parseOne("expect a.b ~= @c.d[2]", error);
    ASSERT_NE(c, nullptr) << error;
    // For a path reference, text is the path without its @ and source is the token with it.
    EXPECT_EQ(c->value.text, "c.d[2]");
    EXPECT_EQ(c->value.source, "@c.d[2]");
}

// Uses the two ends of the 64-bit range, where a parser that went through a double would lose
// digits: a double has 53 bits of precision, so 9223372036854775807 would round to
// 9223372036854775808.
TEST(ScenarioParser, NumbersKeepTheirPrecisionAndIntegersTheirRange) {
    std::string error;
    const Command* c = parseOne("expect a.b == 9223372036854775807", error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->value.integer, INT64_MAX);
    // The digits without their sign are one more than INT64_MAX, so reading them as a positive
    // 64-bit integer and negating afterwards would reject or overflow this value. The sign has to
    // take part in the conversion.
    c = parseOne("expect a.b == -9223372036854775808", error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->value.integer, INT64_MIN);
    c = parseOne("expect a.b == 0.1", error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->value.number, 0.1);  // exactly the nearest double, not a float or a rounded print
    c = parseOne("expect a.b == 7", error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->value.number, 7.0) << "an Integer carries its value as a double too";
}

// One rejected line and the part of the message that matters. The fragment is searched for inside
// the message, so wording around it may change without breaking the row, but the fragment itself
// must match to the character.
struct BadLine {
    const char* line;
    const char* message;  // a fragment of the message
};

// Covers the ways a single line can be refused, and pins which complaint wins when several would
// fit. The number of words is checked ahead of their content in rows such as "clock set 2024-01-01
// 00:00:00": the space makes two words of the date, so the answer is the usage text and not the
// date format.
TEST(ScenarioParser, BadLinesAreErrorsThatSayWhy) {
    // A whole number must be spelled as one: "fps 60.0" and "frames 1e2" are refused although
    // their values are whole. A token such as 1..5 or 5s counts as a bad number, while "-." has no
    // digit and is refused as something other than a number. "1e308d" is a readable number, but
    // times 86400 it is about 8.6e312, beyond the largest double of about 1.8e308. In the last row
    // the C++ escape \x01 ends at m because m is no hex digit; a letter from a to f there would
    // become part of the escape.
    const BadLine cases[] = {
        {"wiat 5", "unknown command 'wiat'"},
        {"Launch", "unknown command 'Launch'"},
        {"\"launch\"", "unknown command '\"launch\"'"},
        {"(1, 2, 3)", "unknown command '(1, 2, 3)'"},
        // Counts.
        {"launch now", "usage: launch"},
        {"frames", "usage: frames N"},
        {"frames 1 2", "usage: frames N"},
        {"wait", "usage: wait S"},
        {"until a.b == 1", "usage: until PATH OP VALUE within S"},
        {"until a.b == 1 in 5", "expected 'within' after the value, not 'in'"},
        {"relaunch twice", "relaunch takes nothing or 'crash'"},
        {"relaunch crash now", "relaunch takes nothing or 'crash'"},
        {"set a.b", "usage: set PATH VALUE"},
        {"call", "usage: call Class.operation"},
        {"click", "usage: click PATH"},
        {"trigger", "usage: trigger TAG [K]"},
        {"trigger checkpoint 1 2", "usage: trigger TAG [K]"},
        {"autopilot", "usage: autopilot on|off"},
        {"ads", "usage: ads COMMAND"},
        {"ads watch now", "usage: ads watch"},
        {"ads fill", "usage: ads fill on|off"},
        {"ads secondary-finish video", "usage: ads secondary-finish PLACEMENT failed|skipped|finished"},
        {"clock set", "usage: clock set"},
        {"worldclock", "usage: worldclock up|down"},
        {"worldclock up now", "usage: worldclock up|down"},
        {"worldclock answer", "usage: worldclock answer \"BODY\""},
        {"screenshot", "usage: screenshot FILE"},
        {"expect a.b ==", "usage: expect PATH OP VALUE"},
        {"expect log", "usage: expect log \"TEXT\""},
        {"expect nolog \"a\" \"b\"", "usage: expect nolog \"TEXT\""},
        // Ranges and shapes of numbers.
        {"fps 0", "fps takes a whole number from 1 to 1000, not '0'"},
        {"fps 1001", "fps takes a whole number from 1 to 1000, not '1001'"},
        {"fps 60.0", "fps takes a whole number from 1 to 1000, not '60.0'"},
        {"fps sixty", "fps takes a whole number from 1 to 1000, not 'sixty'"},
        {"frames -1", "frames takes a whole number >= 0, not '-1'"},
        {"frames 1e2", "frames takes a whole number >= 0, not '1e2'"},
        {"frames 99999999999999999999", "integer '99999999999999999999' is out of range"},
        {"wait -0.1", "wait takes a number of seconds >= 0, not '-0.1'"},
        {"wait \"5\"", "wait takes a number of seconds >= 0, not '\"5\"'"},
        {"wait 1..5", "bad number '1..5'"},
        {"wait 5s", "bad number '5s'"},
        {"wait 1e", "bad number '1e'"},
        {"wait 1e+", "bad number '1e+'"},
        {"wait 0x10", "bad number '0x10'"},
        {"wait 1e999", "number '1e999' is out of range"},
        {"wait -.", "wait takes a number of seconds >= 0, not '-.'"},
        {"until a.b == 1 within -1", "within takes a number of seconds >= 0, not '-1'"},
        {"ads latency -1", "ads latency takes a number of seconds >= 0, not '-1'"},
        {"goto -1", "goto takes a scene name or a build index >= 0, not '-1'"},
        {"goto 1.5", "goto takes a scene name or a build index >= 0, not '1.5'"},
        {"goto \"\"", "expected a scene name or a build index >= 0, not '\"\"'"},
        {"trigger 3", "expected a tag"},
        {"trigger checkpoint -1", "trigger takes a volume number >= 0 after the tag, not '-1'"},
        {"trigger checkpoint first", "trigger takes a volume number >= 0 after the tag, not 'first'"},
        // Keywords.
        {"autopilot yes", "expected on or off, not 'yes'"},
        {"ads fill true", "expected on or off, not 'true'"},
        {"ads secondary-ready 1", "expected on or off, not '1'"},
        {"ads secondary-finish video done", "expected failed, skipped or finished, not 'done'"},
        {"ads show", "unknown ads command 'show'"},
        {"clock stop 5", "unknown clock command 'stop'"},
        {"worldclock sideways", "unknown worldclock command 'sideways'"},
        {"worldclock answer body", "worldclock answer takes a \"quoted body\", not 'body'"},
        {"expect log level", "expected a \"quoted text\", not 'level'"},
        // Dates and durations.
        {"clock set 2024-13-01T00:00:00", "month 13 is not 01..12"},
        {"clock set 2024-00-01T00:00:00", "month 00 is not 01..12"},
        {"clock set 2023-02-29T00:00:00", "day 29 is not 01..28 in that month"},
        {"clock set 1900-02-29T00:00:00", "day 29 is not 01..28 in that month"},
        {"clock set 2024-04-31T00:00:00", "day 31 is not 01..30 in that month"},
        {"clock set 2024-01-00T00:00:00", "day 00 is not 01..31"},
        {"clock set 2024-01-01T24:00:00", "hour 24 is not 00..23"},
        {"clock set 2024-01-01T00:60:00", "minute 60 is not 00..59"},
        {"clock set 2024-01-01T00:00:60", "second 60 is not 00..59"},
        {"clock set 2024-1-01T00:00:00", "expected YYYY-MM-DDTHH:MM:SS"},
        {"clock set 2024-01-01 00:00:00", "usage: clock set"},
        {"clock set 2024-01-01T00:00:00Z", "expected YYYY-MM-DDTHH:MM:SS"},
        {"clock set 2024-01-01t00:00:00", "expected YYYY-MM-DDTHH:MM:SS"},
        {"clock advance 30", "bad duration '30'"},
        {"clock advance h", "bad duration 'h'"},
        {"clock advance -5m", "bad duration '-5m'"},
        {"clock advance 30w", "bad duration '30w'"},
        {"clock advance 1e308d", "duration '1e308d' is out of range"},
        // Operators and values.
        {"expect a.b = 1", "bad operator '=' (==, !=, <, <=, >, >= or ~=)"},
        {"expect a.b => 1", "bad operator '=>'"},
        {"expect a.b \"==\" 1", "bad operator '\"==\"'"},
        {"expect a.b==1 x y", "put spaces around the operator"},
        {"expect scene.name == MainMenu", "got 'MainMenu' (strings are written in double quotes)"},
        {"expect scene.name == True", "got 'True'"},
        {"expect a.b == 1.2.3", "bad number '1.2.3'"},
        {"expect a.b < \"a\"", "'<' compares numbers, not '\"a\"'"},
        {"expect a.b >= true", "'>=' compares numbers, not 'true'"},
        {"expect a.b > (1, 2, 3)", "'>' compares numbers, not '(1, 2, 3)'"},
        {"expect a.b <= none", "'<=' compares numbers, not 'none'"},
        {"expect a.b ~= \"1\"", "'~=' compares numbers or vectors, not '\"1\"'"},
        {"expect a.b == @", "missing path"},
        {"expect a.b == @c", "a path has at least two names"},
        {"expect a.b == (1, 2)", "a vector has 3 numbers (x, y, z) or 4 (r, g, b, a)"},
        {"expect a.b == (1, 2, 3, 4, 5)", "a vector has 3 numbers"},
        {"expect a.b == (1, , 3)", "empty component"},
        {"expect a.b == (1, 2, x)", "bad number 'x'"},
        {"expect a.b == ()", "empty component"},
        {"expect a.b == (1, 2, 3", "unterminated vector '(1, 2, 3' (missing ')')"},
        {"expect a.b == (1,2,3)x", "expected a space after the vector"},
        {"set a.b MainMenu", "got 'MainMenu'"},
        {"set prefs.int.TOTALSCORE 1.5", "set prefs.int.KEY takes a whole number, not '1.5'"},
        {"set prefs.int.TOTALSCORE \"5\"", "set prefs.int.KEY takes a whole number"},
        {"set prefs.str.name 5", "set prefs.str.KEY takes a \"string\", not '5'"},
        {"set prefs.has.name true", "prefs.has.KEY can be read, not set"},
        {"set vehicle.fuel \"full\"", "set vehicle.fuel takes a number"},
        {"call A.b (1, 2, 3)", "not the vector '(1, 2, 3)'"},
        {"call A.b @C.d", "not the path reference '@C.d'"},
        {"call A.b 1x", "bad number '1x'"},
        {"call A.b.c 1", "call takes Class.operation, not 'A.b.c'"},
        {"call A.b[1]", "call takes Class.operation, not 'A.b[1]'"},
        {"call prefs.int.X", "call takes Class.operation"},
        // Paths.
        {"click MainMenu", "bad path 'MainMenu': a path has at least two names, like Class.field"},
        {"click \"MainMenu.play\"", "expected a path, not '\"MainMenu.play\"'"},
        {"click a..b", "bad path 'a..b': expected a name at '.b'"},
        {"click a.b.", "bad path 'a.b.': ends with '.'"},
        {"click .a.b", "bad path '.a.b': expected a name"},
        {"click a.1b", "expected a name at '1b'"},
        {"click a.b[]", "an index is a whole number >= 0 in brackets, like [3]"},
        {"click a.b[-1]", "an index is a whole number >= 0 in brackets"},
        {"click a.b[1", "an index is a whole number >= 0 in brackets"},
        {"click a.b[x]", "an index is a whole number >= 0 in brackets"},
        {"click a.b[99999999999999999999]", "index '99999999999999999999' is too large"},
        {"click a.b[1]c", "bad path 'a.b[1]c': unexpected 'c'"},
        {"click a.b[\"\"]", "a name in brackets is [\"Name\"]"},
        {"click a.b[\"x]", "a name in brackets is [\"Name\"]"},
        {"click a.b[\"x\"", "a name in brackets is [\"Name\"]"},
        {"click a.b[\"x\"]c", "bad path 'a.b[\"x\"]c': unexpected 'c'"},
        {"click a.b-c", "unexpected '-'"},
        {"click prefs", "preference paths are prefs.int.KEY, prefs.str.KEY or prefs.has.KEY"},
        {"expect prefs.float.x == 1", "preference paths are prefs.int.KEY"},
        {"expect prefs.int == 1", "preference paths are prefs.int.KEY"},
        {"expect prefs.int. == 1", "missing key after 'prefs.int.'"},
        // Strings.
        {"echo \"unterminated", "unterminated string '\"unterminated' (missing closing '\"')"},
        {"expect log \"ends in backslash\\", "unterminated string"},
        {"expect log \"tab \\t\"", "bad escape '\\t' in a string (only \\\" and \\\\ are escapes)"},
        {"expect log \"new \\n line\"", "bad escape '\\n'"},
        {"expect log \"a\"b", "expected a space after the string '\"a\"'"},
        {"expect log \"a\"#b", "expected a space after the string"},
        {"expect scene.name == \"Main\"Menu\"", "expected a space after the string '\"Main\"'"},
        {"expect a.b == x\"y\"", "(a string starts with '\"' after a space)"},
        // Control bytes are shown escaped, not printed raw.
        {"fr\x01mes 1", "unknown command 'fr\\x01mes'"},
    };
    for (const auto& c : cases) {
        auto result = parseScenario(c.line, "bad.scn");
        // get_if gives null when the line parsed, and the ASSERT below ends the test there, since
        // the remaining checks read through the pointer.
        auto* error = std::get_if<ParseError>(&result);
        ASSERT_NE(error, nullptr) << c.line << " parsed, but should not";
        EXPECT_EQ(error->line, 1) << c.line;
        // The error must carry the file name passed to parseScenario, which is what toString()
        // puts in front of the line number.
        EXPECT_EQ(error->file, "bad.scn");
        EXPECT_NE(error->message.find(c.message), std::string::npos)
            << c.line << "\n  message:  " << error->message << "\n  expected: " << c.message;
    }
}

TEST(ScenarioParser, ErrorsReadFileColonLine) {
    auto result = parseScenario("launch\n\nwait x\n", "tests/scenarios/menu.scn");
    auto* error = std::get_if<ParseError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->toString(), "tests/scenarios/menu.scn:3: wait takes a number of seconds >= 0, not 'x'");
}

// The first word is 100000 characters long and names no command, so the message has to quote it.
// Staying under 200 characters shows that the quote is cut, and the fragment shows how: some of
// the word, three dots, then the closing quote.
TEST(ScenarioParser, LongTokensAreCutInMessages) {
    std::string word(100000, 'x');
    auto result = parseScenario(word + " 1", "f");
    auto* error = std::get_if<ParseError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_LT(error->message.size(), 200u);
    EXPECT_NE(error->message.find("xxx...'"), std::string::npos) << error->message;
}

// One whole scenario text and the commands it must give. An empty list in parsed means that the
// text is accepted and holds no commands, which is a success and not an error.
struct File {
    const char* name;
    std::string text;
    std::vector<std::string> parsed;  // describe() of each command, in order, with its line: "3 Launch"
};

std::vector<std::string> describeWithLines(const Script& script) {
    std::vector<std::string> out;
    for (const auto& c : script.commands) out.push_back(std::to_string(c.line) + " " + describe(c));
    return out;
}

// Skipped lines still count towards the line numbers; otherwise errors and commands after a
// comment would point at the wrong place in the file.
TEST(ScenarioParser, FilesSkipBlankAndCommentLinesAndKeepLineNumbers) {
    // The carriage return of a CRLF ending belongs to the line end, not to the command. The "echo
    // done" row shows this best, since echo keeps the rest of its line and would otherwise keep
    // the return as well. The row "frames 1\r" asks for the same treatment when the text ends
    // without a newline. An empty text and a text of blanks and comments are both valid scripts.
    const File cases[] = {
        {"empty", "", {}},
        {"only blanks and comments", "\n   \n\t\n# a comment\n  # indented\n", {}},
        {"no final newline", "launch\nframes 2", {"1 Launch", "2 Frames count=2"}},
        {"blank and comment lines counted",
         "# menu test\n\nlaunch\n   \n# wait for the menu\nwait 6 # six seconds\n",
         {"3 Launch", "6 Wait seconds=6"}},
        {"CRLF endings",
         "launch\r\n\r\nexpect scene.name == \"MainMenu\"\r\necho done\r\n",
         {"1 Launch", "3 Expect path=scene/name op=== value=String:\"MainMenu\"", "4 Echo text=\"done\""}},
        {"CRLF on the last line without a newline", "frames 1\r", {"1 Frames count=1"}},
        {"mixed endings",
         "launch\nframes 1\r\nframes 2\n",
         {"1 Launch", "2 Frames count=1", "3 Frames count=2"}},
    };
    for (const auto& c : cases) {
        auto result = parseScenario(c.text, "f.scn");
        auto* script = std::get_if<Script>(&result);
        // The streamed message is evaluated when the assertion fails, and then the variant does
        // hold a ParseError. Moving std::get<ParseError> out of the assertion would make it throw
        // on each good script.
        ASSERT_NE(script, nullptr) << c.name << ": " << std::get<ParseError>(result).toString();
        EXPECT_EQ(script->file, "f.scn");
        EXPECT_EQ(describeWithLines(*script), c.parsed) << c.name;
    }
}

// A text with a bad line gives a ParseError and no Script, even when good commands come before it,
// and the error is for the earliest bad line.
TEST(ScenarioParser, StopsAtTheFirstBadLineWithItsNumber) {
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"later line", "launch\n# ok\n\nwait 6\nframes -2\nfps 0\n", 5, "frames takes a whole number >= 0"},
        {"CRLF", "launch\r\nwait 1\r\nexpect log \"x\r\n", 3, "unterminated string"},
        {"a '\\r' inside a line is no line end", "launch\rframes 1\n", 1,
         "unknown command 'launch\\x0dframes'"},
        {"first of two errors", "fps 0\nfps 2000\n", 1, "not '0'"},
        {"a string does not run on to the next line", "echo \"one\ntwo\"\n", 1, "unterminated string"},
    };
    for (const auto& c : cases) {
        auto result = parseScenario(c.text, "f.scn");
        auto* error = std::get_if<ParseError>(&result);
        // Ends the test if the text parsed, before the error is read through the pointer.
        ASSERT_NE(error, nullptr) << c.name;
        EXPECT_EQ(error->line, c.line) << c.name;
        EXPECT_NE(error->message.find(c.message), std::string::npos) << c.name << ": " << error->message;
    }
}

// Runs a realistic script from launch to the GamePlay scene through the parser. This checks that
// the command forms work together in one text; nothing is executed, so the scene and panel names
// need not exist here.
TEST(ScenarioParser, TheAutomationExampleParses) {
    const std::string example = R"(    launch
    wait 6
    expect scene.name == "MainMenu"
    call MainMenu.clickfunction PLAY
    expect MainMenu.allPanels[1].active == true
    call MainMenu.forDayLevels 0
    call MainMenu.clickfunction LEVELSNEXTBUTTON
    call MainMenu.clickfunction CARSELECT
    wait 5.5
    expect scene.name == "GamePlay"
    expect GameManager.starsLifeCounter == 3
    expect GameManager.gamePlayPanels[5].active == true
)";
    auto result = parseScenario(example, "example.scn");
    auto* script = std::get_if<Script>(&result);
    ASSERT_NE(script, nullptr) << std::get<ParseError>(result).toString();
    const std::vector<std::string> expected = {
        "1 Launch",
        "2 Wait seconds=6",
        "3 Expect path=scene/name op=== value=String:\"MainMenu\"",
        "4 Call path=MainMenu/clickfunction arg=Word:PLAY",
        "5 Expect path=MainMenu/allPanels/[1]/active op=== value=Bool:true",
        "6 Call path=MainMenu/forDayLevels arg=Integer:0",
        "7 Call path=MainMenu/clickfunction arg=Word:LEVELSNEXTBUTTON",
        "8 Call path=MainMenu/clickfunction arg=Word:CARSELECT",
        "9 Wait seconds=5.5",
        "10 Expect path=scene/name op=== value=String:\"GamePlay\"",
        "11 Expect path=GameManager/starsLifeCounter op=== value=Integer:3",
        "12 Expect path=GameManager/gamePlayPanels/[5]/active op=== value=Bool:true",
    };
    EXPECT_EQ(describeWithLines(*script), expected);
}

// Tries each prefix of a text that mixes escapes, vectors, path references, dates and both line
// endings. The test asks for no particular result at a given cut, only that parsing ends without
// an exception and that an error is usable.
TEST(ScenarioParser, EveryCutOfAGoodFileParsesOrFailsCleanly) {
    // Truncations produce unterminated strings and vectors, half paths, half numbers and lone '\r's.
    const std::string file =
        "launch\r\nexpect a.b[12].c ~= (1.5, -2e3, 3)\n"
        "expect log \"x \\\" y \\\\\"\nset prefs.str.k \"v\"\nclock set 2024-02-29T12:30:45\n"
        "clock advance 1.5d\nexpect a.b == @c.d[3]\ncall A.b PLAY 1 -2.5 \"s\" # c\n";
    // The bound is <= so that the full text is tried too; cut 0 is the empty text. Some prefixes
    // are valid, such as "launch" at cut 6, while "launc" at cut 5 is an unknown command.
    for (std::size_t cut = 0; cut <= file.size(); ++cut) {
        std::string text = file.substr(0, cut);
        // The macro catches an exception and reports it with the cut position, after which the
        // loop goes on with the next prefix. A prefix that parses needs no further check, so the
        // block looks at errors alone.
        EXPECT_NO_THROW({
            auto result = parseScenario(text, "cut.scn");
            if (auto* error = std::get_if<ParseError>(&result)) {
                // A cut can leave the text ending inside a token or right after a line end; an
                // error must still name a real line, counted from 1, and say something.
                EXPECT_GE(error->line, 1);
                EXPECT_FALSE(error->message.empty());
            }
        }) << "cut at "
           << cut;
    }
}

}  // namespace
}  // namespace rl::app::scenario
