// INI files: Windows profile-file semantics, code page 1250 and CRLF on disk,
// atomic replacement.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/program_folder.h"
#include "support/file_size_limit.h"

namespace {

using testing_support::ProgramFolder;

// One read row: the bytes written to TEST.INI before the read (nullptr leaves the folder without
// one), the type letter passed to INI_READ, and the value it must return. The missing-file rows
// show that C gives "", N gives 0.0 and L gives false.
struct ReadCase {
    const char* name;
    const char* file;      // bytes on disk; nullptr: no file
    const char* type;
    const char* section;
    const char* key;
    rt::Value expected;
};

// The sample backs the read rows: a leading comment, PODACI.broj given twice (12, then 99 after a
// commented line), two bytes that cp1250_letters expects to read as Š and Ž, and a last section
// whose line ends in LF only.
const char* const kSample = "; settings\r\n[PODACI]\r\nServer_Database=\\\\R1\\KUPON\\FIRME\r\nbroj=12\r\n"
                            "aktivan=.T.\r\nnaziv=\x8A" "AR\x8E" "E\r\n;skriven=1\r\nbroj=99\r\n[KUPON]\r\nnBroj=3\n";

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, GivesTheValueInItsType)
{
    ProgramFolder folder;
    const ReadCase& c = GetParam();
    if (c.file)
        folder.write("TEST.INI", c.file);
    // The full path is passed even when no file was written, so the missing_file rows read a
    // TEST.INI that does not exist.
    rt::Value v = osnovka::INI_READ(c.type, c.section, c.key, (folder.dir() / "TEST.INI").string());
    EXPECT_EQ(v, c.expected);
}

// The lambda turns each row's name into the test's name, so every name must be unique and a valid
// test identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    ::testing::Values(
        ReadCase{"missing_file_text", nullptr, "C", "PODACI", "broj", std::string("")},
        ReadCase{"missing_file_number", nullptr, "N", "PODACI", "broj", 0.0},
        ReadCase{"missing_file_logical", nullptr, "L", "PODACI", "aktivan", false},
        ReadCase{"missing_key", kSample, "C", "PODACI", "nema", std::string("")},
        ReadCase{"missing_key_number", kSample, "N", "PODACI", "nema", 0.0},
        ReadCase{"missing_section", kSample, "C", "NEMA", "broj", std::string("")},
        ReadCase{"case_of_section_and_key", kSample, "C", "podaci", "SERVER_DATABASE",
                 std::string("\\\\R1\\KUPON\\FIRME")},
        ReadCase{"number", kSample, "N", "PODACI", "broj", 12.0},
        ReadCase{"first_duplicate_wins", kSample, "N", "PODACI", "BROJ", 12.0},
        ReadCase{"logical", kSample, "L", "PODACI", "aktivan", true},
        ReadCase{"cp1250_letters", kSample, "C", "PODACI", "naziv", std::string("ŠARŽE")},
        ReadCase{"comment_is_no_key", kSample, "C", "PODACI", ";skriven", std::string("")},
        ReadCase{"lf_line_end", kSample, "N", "KUPON", "nbroj", 3.0}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// One write row: the file before (nullptr: none), what INI_WRITE stores, and the exact bytes the
// file must hold afterwards.
struct WriteCase {
    const char* name;
    const char* before;    // nullptr: no file
    const char* type;
    const char* section;
    const char* key;
    rt::Value value;
    const char* after;     // bytes on disk
};

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyItsLine)
{
    ProgramFolder folder;
    const WriteCase& c = GetParam();
    if (c.before)
        folder.write("TEST.INI", c.before);
    // The whole file is compared byte for byte, so line ends, the order of lines, comments and the
    // key's spelling on disk are all checked.
    EXPECT_TRUE(osnovka::INI_WRITE(c.type, c.section, c.key, c.value, (folder.dir() / "TEST.INI").string()));
    EXPECT_EQ(folder.read("TEST.INI"), c.after);
}

// The blank line between the sections places new keys: w=9 goes after y=2 and before that blank
// line, and a new section [C] goes after z=3 at the very end.
const char* const kTwoSections = "; prvi red\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    ::testing::Values(
        WriteCase{"new_file", nullptr, "C", "FASTREPORT", "stampa_txt_fajla", std::string("FR3"),
                  "[FASTREPORT]\r\nstampa_txt_fajla=FR3\r\n"},
        WriteCase{"replace_keeps_order_and_comments", kTwoSections, "N", "A", "y", 5.0,
                  "; prvi red\r\n[A]\r\nx=1\r\ny=5\r\n\r\n[B]\r\nz=3\r\n"},
        WriteCase{"new_key_after_last_of_section", kTwoSections, "C", "a", "w", std::string("9"),
                  "; prvi red\r\n[A]\r\nx=1\r\ny=2\r\nw=9\r\n\r\n[B]\r\nz=3\r\n"},
        WriteCase{"new_section_at_end", kTwoSections, "L", "C", "ok", true,
                  "; prvi red\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n[C]\r\nok=.T.\r\n"},
        WriteCase{"key_keeps_its_spelling", "[S]\r\nServer_Database=x\r\n", "C", "s", "SERVER_DATABASE",
                  std::string("\\\\R1\\KUPON\\FIRME"), "[S]\r\nServer_Database=\\\\R1\\KUPON\\FIRME\r\n"},
        WriteCase{"lf_file_becomes_crlf", "[S]\nk=1\n", "C", "S", "k", std::string("2"), "[S]\r\nk=2\r\n"},
        WriteCase{"cp1250_on_disk", nullptr, "C", "S", "ime", std::string("Đorđe Šćepanović"),
                  "[S]\r\nime=\xD0or\xF0" "e \x8A\xE6" "epanovi\xE6\r\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// The odd bytes sit in a comment, a value and a section name. Neither write, one changing a line
// and one adding a section, may alter or drop them.
TEST(Ini, WriteKeepsBytesTheCodePageLeavesUndefinedInOtherLines)
{
    ProgramFolder folder;
    // 0x81, 0x83, 0x88, 0x90 and 0x98 have no character in code page 1250.
    const std::string odd = "\x81\x83\x88\x90\x98";
    folder.write("TEST.INI", "; " + odd + "\r\n[A]\r\nime=" + odd + "\r\nx=1\r\n[" + odd + "]\r\ny=" + odd + "\r\n");
    EXPECT_TRUE(osnovka::INI_WRITE("N", "A", "x", 2.0, (folder.dir() / "TEST.INI").string()));
    EXPECT_EQ(folder.read("TEST.INI"),
              "; " + odd + "\r\n[A]\r\nime=" + odd + "\r\nx=2\r\n[" + odd + "]\r\ny=" + odd + "\r\n");
    // Ž is stored as the single byte 0x8E, the same byte the read rows expect to come back as Ž.
    EXPECT_TRUE(osnovka::INI_WRITE("C", "B", "z", std::string("Ž"), (folder.dir() / "TEST.INI").string()));
    EXPECT_EQ(folder.read("TEST.INI"), "; " + odd + "\r\n[A]\r\nime=" + odd + "\r\nx=2\r\n[" + odd +
                                           "]\r\ny=" + odd + "\r\n[B]\r\nz=\x8E\r\n");
}

TEST(Ini, WritingTheStoredValueLeavesTheFileAlone)
{
    ProgramFolder folder;
    // Some lines in before have blanks around = and end in LF only. So any rewrite would show as
    // CRLF endings, and an unchanged file proves that none of the four writes below touched it.
    const std::string before = "[KUPON]\ncOznaka___masine = M-12\nnBroj___smene=2\ncNaziv=Ma\x9A" "ina 1   \n";
    folder.write("KUPON1.INI", before);
    const std::filesystem::path file = folder.dir() / "KUPON1.INI";
    // A write that replaces the file by renaming gets a new inode, so the same inode shows that
    // the file was left in place.
    const auto inode = [&] {
        struct stat st {};
        ::stat(file.c_str(), &st);
        return st.st_ino;
    };
    const auto old_inode = inode();
    // The section and key match regardless of case, and 2.0 counts as equal to the stored 2, so
    // this call and the next one change nothing.
    EXPECT_TRUE(osnovka::INI_WRITE("C", "kupon", "COZNAKA___MASINE", std::string("M-12"), file.string()));
    EXPECT_TRUE(osnovka::INI_WRITE("N", "KUPON", "nBroj___smene", 2.0, file.string()));
    // Values are read without their outer blanks: a padded field reads back the same.
    EXPECT_TRUE(osnovka::INI_WRITE("C", "KUPON", "cNaziv", std::string("Mašina 1          "), file.string()));
    EXPECT_TRUE(osnovka::INI_WRITE("C", "KUPON", "cOznaka___masine", std::string("M-12      "), file.string()));
    EXPECT_EQ(folder.read("KUPON1.INI"), before) << "LF lines stay: nothing was written";
    EXPECT_EQ(inode(), old_inode) << "the file was not replaced";

    // Only the case of the value differs, yet the file is rewritten: every line becomes CRLF, the
    // blanks around = go, and the trailing blanks of cNaziv's stored value stay.
    EXPECT_TRUE(osnovka::INI_WRITE("C", "KUPON", "cOznaka___masine", std::string("m-12"), file.string()));
    EXPECT_EQ(folder.read("KUPON1.INI"), "[KUPON]\r\ncOznaka___masine=m-12\r\nnBroj___smene=2\r\ncNaziv=Ma\x9Aina 1   \r\n")
        << "a value differing in case is written";
}

TEST(Ini, WithoutAFileUsesOsnovkaIniInTheProgramFolder)
{
    ProgramFolder folder;
    // Without a file argument the write goes to OSNOVKA.INI in the program folder, and the number
    // 3.0 is written as 3.
    EXPECT_TRUE(osnovka::INI_WRITE("N", "APPSYS", "database", 3.0));
    EXPECT_EQ(folder.read("OSNOVKA.INI"), "[APPSYS]\r\ndatabase=3\r\n");
    EXPECT_EQ(osnovka::INI_READ("N", "APPSYS", "database"), rt::Value(3.0));
}

TEST(Ini, FileNameMatchedWithoutRegardToCase)
{
    ProgramFolder folder;
    // The file on disk is in lower case while the caller names it in upper case. The read and the
    // write both find it, and the write must not create a second file beside it.
    folder.write("kupon1.ini", "[KUPON]\r\nnBroj___smene=2\r\n");
    std::string name = (folder.dir() / "KUPON1.INI").string();
    EXPECT_EQ(osnovka::INI_READ("N", "KUPON", "nBroj___smene", name), rt::Value(2.0));
    EXPECT_TRUE(osnovka::INI_WRITE("N", "KUPON", "nBroj___smene", 3.0, name));
    EXPECT_EQ(folder.read("kupon1.ini"), "[KUPON]\r\nnBroj___smene=3\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.dir() / "KUPON1.INI"));
}

TEST(Ini, FailedWriteLeavesTheOldFileAndSaysSo)
{
    ProgramFolder folder;
    const std::string old = "[A]\r\nx=1\r\n";
    folder.write("TEST.INI", old);

    // A file-size limit makes the write of the new content fail.
    gui::Script script;
    bool ok = true;
    {
        // The limit holds only inside this block. Eight bytes is smaller than the new content, so
        // writing it fails, and the checks below run with no limit.
        const test_support::FileSizeLimit limit(8);
        ok = osnovka::INI_WRITE("C", "A", "x", std::string("nova vrednost"), (folder.dir() / "TEST.INI").string());
    }

    EXPECT_FALSE(ok);
    EXPECT_EQ(folder.read("TEST.INI"), old);
    int files = 0;
    // Only TEST.INI may remain, so the temporary made for the failed write must have been removed.
    for (const auto& entry : std::filesystem::directory_iterator(folder.dir())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);
    EXPECT_EQ(script.boxes()[0].lines[0], "NEUSPEO UPIS U INI FAJL:");
}

TEST(Ini, UnreachableFileReadsEmptyAndRefusesWrites)
{
    ProgramFolder folder;
    gui::Script script;
    // The UNC path reaches no folder. The read gives empty text, the write is refused, and the two
    // calls together show exactly one error box.
    EXPECT_EQ(osnovka::INI_READ("C", "A", "x", "\\\\R9\\KUPON\\KUPON1.INI"), rt::Value(std::string("")));
    EXPECT_FALSE(osnovka::INI_WRITE("C", "A", "x", std::string("1"), "\\\\R9\\KUPON\\KUPON1.INI"));
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);
}

TEST(Ini, RefusesWhatWouldBreakTheFile)
{
    ProgramFolder folder;
    std::string error;
    std::filesystem::path file = folder.dir() / "TEST.INI";
    // Each refusal has its own cause: a line break in the value, an = in the key, and a letter
    // that code page 1250 cannot encode. None of them may create the file.
    EXPECT_FALSE(osnovka::ini_put(file, "A", "x", "dva\r\nreda", error));
    EXPECT_FALSE(osnovka::ini_put(file, "A", "x=y", "1", error));
    EXPECT_FALSE(osnovka::ini_put(file, "A", "x", "ćirilica: Ж", error)) << "code page 1250 has no Ж";
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
