/*
 * Checks computer_caption against data-folder addresses written with either slash style. A share
 * on an R-numbered host gives the production caption ending in that host. Other addresses give the
 * office caption with R and the FIRMA number; without one, characters 6 and 7 are read, and
 * "/home/kupon" yields R0.
 */
#include <gtest/gtest.h>

#include "mainwindow/computer_role.h"

namespace {

TEST(ComputerRole, TheCaptionComesFromTheDataFolderAddress)
{
    const std::string production = "PRODUCTION KUPON RAČUNAR  ";
    const std::string office = "OFFICE RAČUNAR RADI ZA KUPON RAČUNAR  ";
    const struct {
        const char* folder;
        std::string caption;
    } cases[] = {
        {"\\\\R7\\KUPON\\FIRME\\FIRMA-01\\2001", production + "R7"},
        {"//R7/KUPON/FIRME/FIRMA-01/2001", production + "R7"},
        {"\\\\R10\\KUPON\\FIRME\\FIRMA-01\\2001", production + "R10"},
        {"//R10/KUPON/FIRME/FIRMA-01/2001", production + "R10"},
        {"C:\\KUPON\\FIRME\\FIRMA-03\\2001", office + "R3"},
        {"/srv/kupon/FIRME/FIRMA-10/2001", office + "R10"},
        {"\\\\SERVER\\KORENDIR\\FIRME\\FIRMA-05\\2001", office + "R5"},
        // Neither a production share nor a firm folder: characters 6 and 7 are read.
        {"C:\\KU12\\x", office + "R12"},
        {"/home/kupon", office + "R0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mainwindow::computer_caption(c.folder), c.caption) << c.folder;
}

} // namespace
