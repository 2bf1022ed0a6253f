/*
 * Fills a worker table with twenty demo workers in groups A to D. Each group has one chief S, who
 * gets all four machines, and four operators R, who get one machine each. DEMO_LISTA_RADNIKA opens
 * the table exclusive and empties it. It builds the register's indexes only when the table is
 * RADNICI itself. Then it appends and writes every worker, builds the indexes again and commits. A
 * failure to empty the table or to build an index is thrown as rt::Error naming the file.
 */
#include "registers/workers/workers_demo.h"

#include <string>
#include <vector>

#include "app/barcode_digits.h"
#include "app/table_open.h"
#include "app/uuid.h"
#include "registers/workers/workers_table.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::workers {

namespace {

struct DemoWorker {
    int RBR_;
    const char* O0_;
    const char* G0_;
    const char* RNAZIV_;
    // For example, machine 3 fills only MASINA3_ with M1/SA.
    int machine;   // 1 to 4: the one machine field an operator fills; 0: a chief, all four
};

// Indexed by machine number minus one: machine 1 is kMachines[0].
const char* const kMachines[] = {"WDC-001", "M1/ZSW", "M1/SA", "M1/ZS1"};

const DemoWorker kWorkers[] = {
    {23, "S", "A", "Petrović Marko", 0},  {1, "R", "A", "Jovanović Ana", 1},
    {11, "R", "A", "Šarić Nikola", 2},    {12, "R", "A", "Kovač Milan", 3},
    {13, "R", "A", "Živković Jelena", 4}, {33, "S", "B", "Ilić Dragan", 0},
    {34, "R", "B", "Marić Stefan", 1},    {35, "R", "B", "Popović Ivana", 2},
    {36, "R", "B", "Đurić Bojan", 3},     {37, "R", "B", "Stanišić Maja", 4},
    {43, "S", "C", "Nikolić Zoran", 0},   {66, "R", "C", "Pavlović Luka", 1},
    {76, "R", "C", "Tomić Vesna", 2},     {78, "R", "C", "Božić Nenad", 3},
    {79, "R", "C", "Savić Milica", 4},    {53, "S", "D", "Lukić Goran", 0},
    {68, "R", "D", "Mitić Sanja", 1},     {86, "R", "D", "Ristić Petar", 2},
    {87, "R", "D", "Šimić Dejan", 3},     {88, "R", "D", "Kostić Ivan", 4},
};

void write_worker(const DemoWorker& w)
{
    rt::FIELDPUT("RBR_", static_cast<double>(w.RBR_));
    // The barcode comes from the RBR_ just written as a five-digit zero-padded code: RBR_ 23 gives
    // "00023" to BARCOD.
    rt::FIELDPUT("RBARCOD_", app::BARCOD(rt::STRZERO(rt::as_number(rt::FIELDGET("RBR_")), 5)));
    rt::FIELDPUT("RNAZIV_", std::string(w.RNAZIV_));
    // RDATUM_ is the date of the fill, and each row gets its own UUID call.
    rt::FIELDPUT("RDATUM_", rt::DATE());
    rt::FIELDPUT("UUID_", app::UUID());
    rt::FIELDPUT("O0_", std::string(w.O0_));
    rt::FIELDPUT("G0_", std::string(w.G0_));
    for (int m = 1; m <= 4; ++m) {
        // The machine fields not named here keep the values of the blank row.
        if (w.machine == 0 || w.machine == m)
            rt::FIELDPUT("MASINA" + std::to_string(m) + "_", std::string(kMachines[m - 1]));
    }
}

} // namespace

bool DEMO_LISTA_RADNIKA(const std::string& table)
{
    rt::AreaKeeper keep;
    if (!app::USE_OR_NOTICE(table, "RADNICI", false))
        return false;
    // The register's index belongs to RADNICI.DBF: a table made under another name (the
    // year generator's) leaves it alone, its index is built once it is in place.
    const std::string name = rt::UPPER(table);
    // The name is compared upper-cased with and without the extension, so "radnici.dbf" also
    // counts as the register's own table.
    const std::vector<frame::IndexFile> indexes = name == "RADNICI" || name == "RADNICI.DBF"
                                                      ? RADNICI_REGISTER().indexes
                                                      : std::vector<frame::IndexFile>{};
    // Throws on the first index that fails, naming its .NTX file.
    const auto build = [&] {
        for (const frame::IndexFile& index : indexes)
            if (!rt::INDEX_ON(index.key, index.ntx))
                throw rt::Error(rt::last_error(), index.ntx + ".NTX", "DEMO_LISTA_RADNIKA");
    };
    // Held exclusive, so these can fail only on a damaged table or a full disk.
    if (!rt::ZAP())
        throw rt::Error(rt::last_error(), "RADNICI.DBF", "DEMO_LISTA_RADNIKA");
    build();
    for (const DemoWorker& w : kWorkers) {
        app::APPEND_BLANK();
        write_worker(w);
    }
    // Built again after the appends so the index files cover the new rows. When indexes is empty,
    // both builds do nothing.
    build();
    // Commit comes before the close, so the rows are written while the area is still open.
    rt::DBCOMMITALL();
    rt::DBCLOSEAREA();
    return true;
}

} // namespace registers::workers
