#pragma once
// A ticket table of a data folder (the archive by default) made one field narrower: its last
// field (UUIDSMENE_) dropped, every ticket kept, so that the next start rebuilds it to its
// structure.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/error.h"
#include "runtime/structure.h"
#include "runtime/workarea.h"

namespace e2e {

inline void narrow_archive(const std::filesystem::path& data, const char* table = "KUPON2.DBF")
{
    const std::filesystem::path archive = data / table;
    rt::UseOptions opt;
    opt.alias = "OLD";
    opt.shared = false;
    ASSERT_TRUE(rt::USE(archive.string(), opt)) << rt::last_error();
    rt::Structure fewer = rt::DBSTRUCT();
    rt::DBCLOSEAREA();
    fewer.pop_back();
    const std::filesystem::path narrow = data / "NARROW.DBF";
    ASSERT_TRUE(rt::DBCREATE(narrow.string(), fewer)) << rt::last_error();
    opt.alias = "NARROW";
    ASSERT_TRUE(rt::USE(narrow.string(), opt)) << rt::last_error();
    ASSERT_TRUE(rt::APPEND_FROM(archive.string())) << rt::last_error();
    rt::DBCLOSEAREA();
    std::filesystem::rename(narrow, archive);
}

} // namespace e2e
