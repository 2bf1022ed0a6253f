// Script files: the step format, and a whole run driven by one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/gui/dialog.h"
#include "platform/gui/pack.h"
#include "platform/gui/script_file.h"

namespace {

// Each step keeps its verb, its arguments and its line number.
TEST(GuiScriptFile, ParsesStepsWithQuotedAndTrailingArguments)
{
    // Comment and blank lines give no step but still count as lines, and "\r\n" endings are
    // accepted. The last argument takes the rest of the line, blanks included; a quoted argument
    // may hold blanks, and "" gives an empty argument.
    auto steps = gui::parse_script(
        "# a comment\n"
        "dialog KUPON | SISTEM*\r\n"
        "\n"
        "press SMENA 1\n"
        "press-nth 2 +\n"
        "type \"Traži po nazivu\" ŽICA ČELIČNA\n"
        "answer yes NOVA RADNA SMENA\n"
        "answer button 2 STOP | OTVORI\n"
        "answer text \"Šifra\" 00012\n"
        "password ADMINISTRATOR tajna lozinka\n"
        "key 327803\n"
        "row last\n"
        "type oNaziv \"\"\n");
    // 13 lines, less the comment and the blank line, give 11 steps.
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_EQ(steps[10].args, (std::vector<std::string>{"oNaziv", ""}));
    // dialog takes the whole rest of the line, "|" and "*" included.
    EXPECT_EQ(steps[0].args, (std::vector<std::string>{"KUPON | SISTEM*"}));
    // Line numbers start at 1 and count the comment line before the step.
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].args, (std::vector<std::string>{"SMENA 1"}));
    // press-nth takes a number, then the caption.
    EXPECT_EQ(steps[2].args, (std::vector<std::string>{"2", "+"}));
    EXPECT_EQ(steps[3].args, (std::vector<std::string>{"Traži po nazivu", "ŽICA ČELIČNA"}));
    EXPECT_EQ(steps[4].args, (std::vector<std::string>{"yes", "NOVA RADNA SMENA"}));
    // answer button takes the mode, the button number, then the title as the rest of the line.
    EXPECT_EQ(steps[5].args, (std::vector<std::string>{"button", "2", "STOP | OTVORI"}));
    EXPECT_EQ(steps[6].args, (std::vector<std::string>{"text", "Šifra", "00012"}));
    // password takes a user, then the rest of the line as the password, so it may contain blanks.
    EXPECT_EQ(steps[7].args, (std::vector<std::string>{"ADMINISTRATOR", "tajna lozinka"}));

    for (const char* bad : {"jump X\n", "press\n", "answer maybe X\n", "type \"open X\n"}) {
        try {
            gui::parse_script(std::string("dialog A\n") + bad);
            ADD_FAILURE() << bad;
        } catch (const gui::ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("red 2"), std::string::npos) << e.what();
        }
    }
}

// The screens of a small program: a main window with a button that asks a question
// and opens a card with a field.
struct Program {
    // Five blanks make the field five characters wide, so typing "ABC" writes back "ABC  ".
    std::string name = "     ";
    bool asked = false;
    gui::GetList main, card;
    Program()
    {
        card.push_back(gui::Element{.kind = gui::DCSAYGET, .caption = "NAZIV"});
        card.push_back(gui::Element{.kind = gui::DCGET, .link = gui::link(name), .id = "oNaziv"});
        card.push_back(gui::Element{.kind = gui::DCPUSHBUTTON, .caption = "OK",
                                    .action = [this] { gui::DC_READGUIEVENT(6, card); }});
        // KARTICA asks the OTVORI question, opens the card only on yes, and then always shows the
        // UPISANO box.
        main.push_back(gui::Element{.kind = gui::DCPUSHBUTTON, .caption = "KARTICA", .action = [this] {
                                        gui::Box q;
                                        q.kind = gui::BoxKind::Question;
                                        q.title = "OTVORI";
                                        asked = gui::show_box(q).yes;
                                        gui::DialogOptions o;
                                        o.title = "KARTICA";
                                        if (asked)
                                            gui::DC_READGUI(card, o);
                                        // This box gets no kind; the log shows it as "box info".
                                        gui::Box info;
                                        info.title = "UPISANO";
                                        gui::show_box(info);
                                    }});
        main.push_back(gui::Element{.kind = gui::DCPUSHBUTTON, .caption = "KRAJ",
                                    .action = [this] { gui::DC_READGUIEVENT(6, main); }});
    }
    // Opens the main window as KUPON and returns when KRAJ raises event 6.
    void run()
    {
        gui::DialogOptions o;
        o.title = "KUPON";
        gui::DC_READGUI(main, o);
    }
};

TEST(GuiScriptFile, StepsDriveNestedDialogsAndAnswers)
{
    Program prog;
    std::ostringstream log;
    gui::Script script;
    script.set_log(&log);
    // Each dialog step expects that dialog to be the one running. After the card closes, "dialog
    // KUPON" comes again before KRAJ is pressed.
    script.load_steps(gui::parse_script("dialog KUPON\n"
                                        "press KARTICA\n"
                                        "expect-box OTVORI\n"   // answered by the next step
                                        "answer yes OTVORI\n"
                                        "dialog KARTICA\n"
                                        "type NAZIV ABC\n"
                                        "press OK\n"
                                        "expect-box UPISANO\n"
                                        "dialog KUPON\n"
                                        "press KRAJ\n"));
    prog.run();
    EXPECT_EQ(prog.name, "ABC  ");
    // Every loaded step was used.
    EXPECT_FALSE(script.steps_left());
    // The log writes each dialog's title in square brackets.
    EXPECT_NE(log.str().find("dialog [KARTICA]"), std::string::npos);
    EXPECT_NE(log.str().find("box info [UPISANO]"), std::string::npos);
}

TEST(GuiScriptFile, AStepThatDoesNotFitEndsTheRunWithItsLine)
{
    struct Case {
        const char* script;
        const char* expect;   // in the error text
    } cases[] = {
        {"dialog KUPON\npress KARTICA\ndialog KARTICA\n", "OTVORI"},       // question not answered
        {"dialog KUPON\npress NEMA\n", "red 2"},                           // no such button
        {"dialog DRUGI\n", "DRUGI"},                                        // another dialog expected
        {"dialog KUPON\n", "KUPON"},                                        // script ends, dialog open
        {"dialog KUPON\nexpect-box UPISANO\n", "red 2"},                    // box not shown
    };
    // Each case gets a new Program and a new Script; the run must throw ScriptError whose text
    // holds expect.
    for (const Case& c : cases) {
        Program prog;
        gui::Script script;
        script.load_steps(gui::parse_script(c.script));
        try {
            prog.run();
            ADD_FAILURE() << c.script;
        } catch (const gui::ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

// A number too large for a key code, a row or a button is refused with its line, not
// cut down to another one (4294967323 would become 27, Esc).
TEST(GuiScriptFile, ANumberOutOfRangeIsRefusedWithItsLine)
{
    // Two of the numbers are too large for 32 bits and one for 64 bits; none may be cut down and
    // carried out.
    for (const char* step : {"key 4294967323\n", "press-nth 4294967297 KRAJ\n", "key 99999999999999999999\n"}) {
        SCOPED_TRACE(step);
        bool escaped = false;
        gui::GetList list;
        // A hotkey on 27 acts as a trap: if a number were cut down to it, escaped would be set and
        // the dialog would close.
        gui::Element esc{.kind = gui::DCHOTKEY, .action = [&] {
                             escaped = true;
                             gui::DC_READGUIEVENT(6, list);
                         }};
        esc.key = 27;
        list.push_back(esc);
        list.push_back(gui::Element{.kind = gui::DCPUSHBUTTON, .caption = "KRAJ",
                                    .action = [&] { gui::DC_READGUIEVENT(6, list); }});
        gui::Script script;
        script.load_steps(gui::parse_script(std::string("dialog KUPON\n") + step));
        gui::DialogOptions o;
        o.title = "KUPON";
        try {
            gui::DC_READGUI(list, o);
            ADD_FAILURE() << "the step was carried out";
        } catch (const gui::ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("red 2"), std::string::npos) << e.what();
        }
        // The trap never ran, so the number was refused, not cut down.
        EXPECT_FALSE(escaped);
    }
}

TEST(GuiScriptFile, APasswordStepNeverReachesTheLog)
{
    // A password step where no password box asks: the run fails, and neither the
    // log nor the error text holds the password.
    Program prog;
    std::ostringstream log;
    gui::Script script;
    script.set_log(&log);
    // No password box is ever shown, so the password step cannot fit.
    script.load_steps(gui::parse_script("dialog KUPON\npassword ADMINISTRATOR tajna-lozinka-9\n"));
    try {
        prog.run();
        ADD_FAILURE() << "the run went on";
    } catch (const gui::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()).find("tajna-lozinka-9"), std::string::npos) << e.what();
    }
    // The log keeps the step with its user but not the password.
    EXPECT_NE(log.str().find("password ADMINISTRATOR"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("tajna-lozinka-9"), std::string::npos) << log.str();
}

TEST(GuiScriptFile, StartFromTheCommandLineTakesTheOptionOut)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps directories of parallel runs apart.
    fs::path dir = fs::temp_directory_path() / ("gui_script_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path file = dir / "run.txt";
    fs::path logfile = dir / "run.log";
    std::ofstream(file) << "dialog KUPON\npress KRAJ\n";
    ::setenv("KUPON_GUI_LOG", logfile.c_str(), 1);

    // argv holds the program, the option, its file, and one more argument.
    std::string a0 = "KUPON1", a1 = "--gui-script", a2 = file.string(), a3 = "T";
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    int argc = 4;
    // start_script_file removes the option and its file and moves the rest forward: argc goes from
    // 4 to 2 and argv[1] becomes "T".
    ASSERT_TRUE(gui::start_script_file(argc, argv));
    EXPECT_EQ(argc, 2);
    EXPECT_STREQ(argv[1], "T");
    Program prog;
    // The run is driven by the steps read from the file.
    prog.run();
    // An empty text means the script file finished without an error.
    EXPECT_EQ(gui::finish_script_file(), "");
    // The pack's file script and log are reset so later tests do not run under this file.
    gui::pack().file_script.reset();
    gui::pack().file_log.reset();
    ::unsetenv("KUPON_GUI_LOG");

    // The log was written to the file named by KUPON_GUI_LOG.
    std::ifstream in(logfile);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("dialog [KUPON]"), std::string::npos);

    std::string missing = (dir / "nema.txt").string();
    char* none[] = {a0.data(), a1.data(), missing.data(), nullptr};
    argc = 3;
    // A script file that does not exist makes start throw ScriptError.
    EXPECT_THROW(gui::start_script_file(argc, none), gui::ScriptError);
    fs::remove_all(dir);
}

} // namespace
