// Copying a kind's tickets out of the working list for editing, while another terminal
// writes tickets back into it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

#include "support/ticket_fixture.h"
#include "ticketlists/scratch_list.h"

namespace {

// A read of the table that lands in the middle of another program's write of a record sees
// part of the record old and part new. The system gives that rarely; here the next read
// that covers the record is made to see its first half as it was before the write.
struct TornRead {
    bool armed = false;
    bool happened = false;
    off_t at = 0;               // the record's offset in the file
    std::string old_half;       // the record's first half before the write
};
TornRead torn;

} // namespace

// Every read of this test program passes here.
extern "C" ssize_t pread(int fd, void* buf, size_t n, off_t off)
{
    const ssize_t got = ::syscall(SYS_pread64, fd, buf, n, off);
    if (got > 0 && torn.armed && off <= torn.at
        && off + got >= torn.at + static_cast<off_t>(torn.old_half.size())) {
        std::memcpy(static_cast<char*>(buf) + (torn.at - off), torn.old_half.data(), torn.old_half.size());
        torn.armed = false;
        torn.happened = true;
    }
    return got;
}

namespace {

using ticket_test::ticket;

class ScratchCopy : public ticket_test::TicketTest {
protected:
    // The bytes of record `recno` of a table file, and its offset.
    static std::string record_bytes(const std::string& file, std::uint32_t recno, off_t& at)
    {
        const std::string bytes = dbf_bytes(file);
        const std::size_t header = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
        const std::size_t len = static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
        at = static_cast<off_t>(header + (recno - 1) * len);
        return bytes.substr(static_cast<std::size_t>(at), len);
    }
    static std::string dbf_bytes(const std::string& file)
    {
        std::string bytes;
        std::FILE* f = std::fopen(file.c_str(), "rb");
        char buf[4096];
        for (std::size_t n; f && (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            bytes.append(buf, n);
        if (f)
            std::fclose(f);
        return bytes;
    }
};

// A ticket another terminal writes back while this one copies the kind out is copied whole,
// as it stands after that write: never its first half old and the rest new (which the
// write-back of this terminal would then store).
TEST_F(ScratchCopy, ATicketWrittenMeanwhileIsCopiedWholeNeverHalfOldHalfNew)
{
    ticket_test::append_rows("KUPON1.DBF", {ticket("B", "U-B", 1), ticket("S", "U-S1", 2), ticket("S", "U-S2", 3)});
    off_t at = 0;
    const std::string before = record_bytes("KUPON1.DBF", 2, at);

    // The other terminal's write-back: every text field of ticket U-S1 but its kind, UUID_ and
    // list gets a new value, in one record write.
    std::vector<std::string> changed;
    {
        rt::AreaKeeper keep;
        rt::UseOptions opt;
        opt.alias = "OTHER";
        ASSERT_TRUE(rt::USE("KUPON1.DBF", opt));
        rt::DBGOTO(2);
        ASSERT_TRUE(rt::RLOCK());
        for (const rt::FieldDef& f : app::KUPON_STRUCTURE()) {
            const std::string name = rt::ALLTRIM(f.name);
            if (f.type == 'C' && f.len >= 4 && name != "UUID_" && name != "ZNAK_" && name != "UUIDSMENE_") {
                rt::FIELDPUT(name, std::string("NOVO"));
                changed.push_back(name);
            }
        }
        rt::DBCOMMIT();
        rt::DBUNLOCK();
        rt::DBCLOSEAREA();
    }
    ASSERT_GE(changed.size(), 4u);
    torn = {true, false, at, before.substr(0, before.size() / 2)};

    ASSERT_TRUE(ticketlists::copy_out("S"));
    EXPECT_TRUE(torn.happened);
    torn.armed = false;
    rt::SELECT("RAD1");
    ASSERT_EQ(rt::RECCOUNT(), 2u);
    bool found = false;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        if (rad1_text("UUID_") != "U-S1")
            continue;
        found = true;
        for (const std::string& name : changed)
            EXPECT_EQ(rad1_text(name), "NOVO") << name;
    }
    EXPECT_TRUE(found);
    rt::DBCLOSEAREA();
}

// The working list holds the lists of every program working on the folder: a kind copied out
// for editing holds this program's tickets only, never another shift's (which that program
// edits and writes back).
TEST_F(ScratchCopy, AKindHoldsOnlyThisProgramsListNotAnothersInTheWorkingList)
{
    ticket_test::append_rows("KUPON1.DBF", {ticket("S", "U-OWN", 1),
                                            ticket("S", "U-OTHER", 2, {{"UUIDSMENE_", std::string("LISTA-2")}}),
                                            ticket("B", "U-OWN-B", 3)});

    ASSERT_TRUE(ticketlists::copy_out("S"));
    rt::SELECT("RAD1");
    ASSERT_EQ(rt::RECCOUNT(), 1u);
    rt::DBGOTOP();
    EXPECT_EQ(rad1_text("UUID_"), "U-OWN");
    rt::DBCLOSEAREA();
}

} // namespace
