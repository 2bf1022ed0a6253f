// Script files: a whole program run driven headless through the scripted backend.
//
// One step a line; blank lines and lines starting with "#" are skipped. An argument
// that holds blanks, and is not the last one of its line, is written in double quotes.
// The last argument takes the rest of the line as it stands; "" alone stands for an
// empty text (type <field> "" empties a field).
//
//   dialog <title>                 the dialog now open has this title ("*" at the end:
//                                  a title starting so); the steps after it act on it
//   press <caption or object>      press a button, toolbar button, menu item, check box
//                                  or radio button (hidden or disabled: the run fails)
//   press-nth <n> <caption>        the n-th element with that caption
//   type <field> <text>            type into an edit field (object variable, its caption
//                                  or the caption of the label before it) and leave it
//   key <code>                     a key code: 27 Esc, 65648 F1, 327803 Alt+F12 ...
//   row <n>|last                   move the dialog's table view to row n or its last row
//   choose                         choose the current row of the table view (Enter)
//   close                          close the dialog with the window's close button
//   answer yes <title>             answer the next question box
//   answer no <title>
//   answer button <n> <title>      press button n of the next button choice
//   answer text <title> <text>     type into the next input box and confirm
//   password <title> <text>        type into the next password box and confirm
//   cancel <title>                 close the next input, password or button choice
//   keyboard <title>               press the TASTATURA button of the next input or password
//                                  box (it stays open for the next answer step)
//   date <dd.mm.yyyy>              the date the next calendar popup gives
//   expect-box <title>             a box with this title was shown since the last expect-box
//
// Information, error, wait and progress boxes need no step: they are logged and
// acknowledged. A dialog or question that the next step does not expect ends the run
// with an error naming its title and the line.
#include "platform/gui/script_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "platform/gui/pack.h"
#include "runtime/text.h"

namespace gui {

namespace {

struct Verb {
    const char* name;
    int args;   // -1: "answer", whose count depends on its first word
};

const Verb kVerbs[] = {
    {"dialog", 1}, {"press", 1},  {"press-nth", 2}, {"type", 2},  {"key", 1},
    {"row", 1},    {"choose", 0}, {"close", 0},     {"answer", -1}, {"password", 2},
    {"cancel", 1}, {"date", 1},   {"expect-box", 1}, {"keyboard", 1},
};

// The start of a message about one line of the script.
std::string at_line(int line)
{
    return "Skripta, red " + std::to_string(line) + ": ";
}

// Splits `rest` into n arguments; the last takes the rest of the line.
std::vector<std::string> split_args(std::string rest, int n, int line)
{
    std::vector<std::string> args;
    for (int i = 0; i < n; ++i) {
        std::size_t start = rest.find_first_not_of(' ');
        rest = start == std::string::npos ? "" : rest.substr(start);
        if (i == n - 1) {
            if (rest.empty())
                throw ScriptError(at_line(line) + "nedostaje argument");
            args.push_back(rest == "\"\"" ? std::string() : rest);
            break;
        }
        std::size_t end;
        if (!rest.empty() && rest[0] == '"') {
            end = rest.find('"', 1);
            if (end == std::string::npos)
                throw ScriptError(at_line(line) + "nezatvoren navodnik");
            args.push_back(rest.substr(1, end - 1));
            ++end;
        } else {
            end = rest.find(' ');
            args.push_back(rest.substr(0, end));
        }
        rest = end == std::string::npos ? "" : rest.substr(end);
    }
    return args;
}

int answer_arg_count(const std::string& word)
{
    if (word == "yes" || word == "no")
        return 1;
    if (word == "button" || word == "text")
        return 2;
    return -1;
}

long to_number(const std::string& text, int line)
{
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0')
        throw ScriptError(at_line(line) + "nije broj: " + text);
    if (errno == ERANGE)
        throw ScriptError(at_line(line) + "broj je prevelik: " + text);
    return n;
}

// A key code, a button or an element count: a number that fits an int.
int to_int(const std::string& text, int line)
{
    long n = to_number(text, line);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw ScriptError(at_line(line) + "broj je prevelik: " + text);
    return static_cast<int>(n);
}

} // namespace

std::vector<Script::Step> parse_script(const std::string& text)
{
    std::vector<Script::Step> steps;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        std::size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#')
            continue;
        raw = raw.substr(start);
        std::size_t space = raw.find(' ');
        Script::Step step;
        step.verb = raw.substr(0, space);
        step.line = line;
        std::string rest = space == std::string::npos ? "" : raw.substr(space + 1);
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs)
            if (step.verb == v.name)
                verb = &v;
        if (!verb)
            throw ScriptError(at_line(line) + "nepoznat korak: " + step.verb);
        if (verb->args == -1) {
            std::vector<std::string> word = split_args(rest, 2, line);
            int n = answer_arg_count(word[0]);
            if (n < 0)
                throw ScriptError(at_line(line) + "nepoznat odgovor: " + word[0]);
            step.args = split_args(word[1], n, line);
            step.args.insert(step.args.begin(), word[0]);
        } else if (verb->args > 0) {
            step.args = split_args(rest, verb->args, line);
        }
        steps.push_back(step);
    }
    return steps;
}

void Script::load_steps(std::vector<Step> steps)
{
    steps_.assign(steps.begin(), steps.end());
    step_mode_ = true;
}

bool Script::is_answer_step(const Step& step)
{
    return step.verb == "answer" || step.verb == "password" || step.verb == "cancel" || step.verb == "keyboard";
}

Script::Answer Script::answer_of_step(const Step& step)
{
    Answer a;
    if (step.verb == "password") {
        a = {step.args[0], Answer::Password, 0, step.args[1]};
    } else if (step.verb == "cancel") {
        a = {step.args[0], Answer::Cancel, 0, ""};
    } else if (step.verb == "keyboard") {
        a = {step.args[0], Answer::Keyboard, 0, ""};
    } else if (step.args[0] == "yes" || step.args[0] == "no") {
        a = {step.args[1], step.args[0] == "yes" ? Answer::Yes : Answer::No, 0, ""};
    } else if (step.args[0] == "button") {
        a = {step.args[2], Answer::Button, to_int(step.args[1], step.line), ""};
    } else {
        a = {step.args[1], Answer::Text, 0, step.args[2]};
    }
    log_line("step " + std::to_string(step.line) + ": " + step.verb);
    return a;
}

void Script::run_step(Dialog& dialog, const Step& step)
{
    const std::string& v = step.verb;
    if (v == "dialog") {
        if (!title_matches(step.args[0], dialog.title()))
            fail("Neočekivan dijalog: " + dialog.title() + " (skripta, red " + std::to_string(step.line) +
                 ", čeka: " + step.args[0] + ")");
    } else if (v == "press") {
        dialog.press(step.args[0]);
    } else if (v == "press-nth") {
        dialog.press(step.args[1], to_int(step.args[0], step.line));
    } else if (v == "type") {
        if (!dialog.type(step.args[0], step.args[1]))
            log_line("refused " + step.args[0]);
    } else if (v == "key") {
        dialog.key(to_int(step.args[0], step.line));
    } else if (v == "row") {
        if (step.args[0] == "last")
            dialog.last_row();
        else
            dialog.row(to_number(step.args[0], step.line));
    } else if (v == "choose") {
        dialog.choose();
    } else if (v == "close") {
        dialog.close();
    } else if (v == "expect-box") {
        std::size_t k = expect_cursor_;
        while (k < boxes_.size() && !title_matches(step.args[0], boxes_[k].title))
            ++k;
        if (k == boxes_.size())
            fail(at_line(step.line) + "nije prikazan prozor " + step.args[0]);
        expect_cursor_ = k + 1;
    } else {
        fail(at_line(step.line) + "nema otvorenog pitanja za korak " + v);
    }
}

void Script::run_steps(OpenDialog& open)
{
    Dialog dialog(open);
    while (!dialog.closed()) {
        if (steps_.empty())
            fail("Skripta je završena, a dijalog je otvoren: " + open.title);
        Step step = steps_.front();
        steps_.pop_front();
        std::string args;
        for (std::size_t i = 0; i < step.args.size(); ++i)
            if (step.verb != "password" || i == 0)   // a password is never written to the log
                args += " " + step.args[i];
        log_line("step " + std::to_string(step.line) + ": " + step.verb + args);
        try {
            run_step(dialog, step);
        } catch (const ScriptError& e) {
            std::string what = e.what();
            if (what.rfind("Skripta", 0) == 0 || what.rfind("Neočekivan", 0) == 0)
                throw;
            fail(at_line(step.line) + what);
        }
    }
}

bool start_script_file(int& argc, char** argv)
{
    std::string file;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gui-script") == 0 && i + 1 < argc) {
            file = argv[i + 1];
            for (int k = i; k + 2 <= argc; ++k)
                argv[k] = argv[k + 2];
            argc -= 2;
            break;
        }
    }
    if (file.empty()) {
        const char* env = std::getenv("KUPON_GUI_SCRIPT");
        if (env && *env)
            file = env;
    }
    if (file.empty())
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ScriptError("Nema skripte: " + file);
    std::ostringstream text;
    text << in.rdbuf();
    Pack& p = pack();
    p.file_script = std::make_unique<Script>();
    p.file_script->load_steps(parse_script(text.str()));
    const char* log = std::getenv("KUPON_GUI_LOG");
    if (log && *log) {
        p.file_log = std::make_unique<std::ofstream>(log, std::ios::app);
        if (!*p.file_log)
            throw ScriptError("Ne mogu da pišem dnevnik skripte: " + std::string(log));
        p.file_script->set_log(p.file_log.get());
    } else {
        p.file_script->set_log(&std::cerr);
    }
    return true;
}

std::string finish_script_file()
{
    Pack& p = pack();
    if (!p.file_script)
        return "";
    try {
        p.file_script->verify();
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "";
}

} // namespace gui
