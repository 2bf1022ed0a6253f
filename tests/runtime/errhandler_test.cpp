/*
 * Tests the runtime's error reporting and engine registry. Installed error handlers stack and are
 * restored by hand. With no handler, errors reach the replaceable runtime message box. Nested
 * OperationScope objects name the running operation. Table engines load and become the default by
 * name, regardless of case.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/errhandler.h"

namespace {

TEST(ErrorHandler, InstallReturnsThePreviousHandler)
{
    std::vector<std::string> seen;
    rt::ErrorHandler first = [&](const rt::Error& e) { seen.push_back("1:" + std::string(e.what())); };
    rt::ErrorHandler second = [&](const rt::Error& e) { seen.push_back("2:" + std::string(e.what())); };
    // set_error_handler returns the handler it replaces, so the test can put the original back;
    // otherwise later tests would call lambdas that write into this dead vector.
    rt::ErrorHandler original = rt::set_error_handler(first);
    rt::handle_error(rt::Error("A"));
    rt::ErrorHandler previous = rt::set_error_handler(second);
    // A file name given as second argument is appended to the message after ": ", giving "B:
    // KUPON1.DBF".
    rt::handle_error(rt::Error("B", "KUPON1.DBF"));
    rt::set_error_handler(previous);
    rt::handle_error(rt::Error("C"));
    rt::set_error_handler(original);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:A", "2:B: KUPON1.DBF", "1:C"}));
}

TEST(ErrorHandler, DefaultHandlerShowsTheRuntimeMessageBox)
{
    std::vector<std::string> boxes;
    // With no handler installed, handle_error falls through to the runtime message box, which is
    // captured here.
    rt::ErrorHandler original = rt::set_error_handler(nullptr);
    rt::MsgboxHandler old_box = rt::set_runtime_msgbox_handler(
        [&](const std::string& text, const std::string& title) { boxes.push_back(title + "|" + text); });
    rt::handle_error(rt::Error("Neispravan fajl", "X.NTX", "INDEX_ON(12)"));
    rt::RUNTIME_MSGBOX("Nema report fajla: KORENDIR9.DLL", "File not found");
    rt::set_runtime_msgbox_handler(old_box);
    rt::set_error_handler(original);
    ASSERT_EQ(boxes.size(), 2u);
    // The default handler uses the title "ERROR", and the text is message, ": ", file, then "\r"
    // and the operation text.
    EXPECT_EQ(boxes[0], "ERROR|Neispravan fajl: X.NTX\rINDEX_ON(12)");
    EXPECT_EQ(boxes[1], "File not found|Nema report fajla: KORENDIR9.DLL");
}

TEST(OperationScope, NamesTheRunningOperation)
{
    // Outside any OperationScope the name is empty and the line is 0.
    EXPECT_EQ(rt::PROCNAME(), "");
    EXPECT_EQ(rt::PROCLINE(), 0);
    {
        rt::OperationScope outer("START_PROGRAMA_KUPON", 10);
        {
            rt::OperationScope inner("DBF_CREATE_UPDATE", 42);
            EXPECT_EQ(rt::PROCNAME(), "DBF_CREATE_UPDATE");
            EXPECT_EQ(rt::PROCLINE(), 42);
            EXPECT_EQ(rt::OPERATION_TEXT(), "DBF_CREATE_UPDATE(42)");
            // The stack lists the innermost scope first.
            EXPECT_EQ(rt::OPERATION_STACK(),
                      (std::vector<std::string>{"DBF_CREATE_UPDATE(42)", "START_PROGRAMA_KUPON(10)"}));
        }
        EXPECT_EQ(rt::OPERATION_TEXT(), "START_PROGRAMA_KUPON(10)");
    }
    EXPECT_EQ(rt::OPERATION_TEXT(), "");
}

TEST(TableEngines, LoadedByName)
{
    struct Case {
        const char* name;
        bool loads;
    };
    // Names match regardless of case, so "foxcdx" loads, while "DBFCDX" and "" are refused;
    // DBELIST reports upper-case names.
    const Case cases[] = {{"DBFNTX", true}, {"foxcdx", true}, {"ADSDBE", true}, {"DBFCDX", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rt::DBELOAD(c.name), c.loads);
        EXPECT_EQ(rt::DBE_IS_LOADED(c.name), c.loads);
    }
    EXPECT_TRUE(rt::DBELOAD("DBFNTX"));   // loading twice lists it once
    const std::vector<std::string> list = rt::DBELIST();
    EXPECT_EQ(list.size(), 3u);
    for (const char* name : {"DBFNTX", "FOXCDX", "ADSDBE"})
        EXPECT_EQ(std::count(list.begin(), list.end(), name), 1) << name;
    EXPECT_TRUE(rt::DBESETDEFAULT("DBFNTX"));
    EXPECT_TRUE(rt::DBESETDEFAULT("adsdbe"));
    EXPECT_EQ(rt::DBESETDEFAULT(), "ADSDBE");
    // A refused default leaves the previous default in place.
    EXPECT_FALSE(rt::DBESETDEFAULT("DBFCDX"));
    EXPECT_EQ(rt::DBESETDEFAULT(), "ADSDBE");
    EXPECT_TRUE(rt::DBESETDEFAULT("DBFNTX"));
}

} // namespace
