/*
 * Describes NALOZI.DBF to the register frame. The description covers the field layout, the notice
 * texts, how the table is made and filled with demo rows, and which fields the delete and the
 * finds use. NALOZI_REGISTER builds it once, and the frame and REGISTERS read it through that
 * reference.
 */
#include "registers/orders/orders_table.h"

#include "registers/orders/orders_demo.h"


namespace registers::orders {

rt::Structure NALOZI_STRUCTURE()
{
    return {
        {"NALOGO_", 'C', 30, 0},   {"NALOGB_", 'C', 13, 0},   {"NALOG_", 'C', 12, 0},
        {"DATUM_", 'D', 8, 0},     {"DATUMP_", 'D', 8, 0},    {"DATUMZ_", 'D', 8, 0},
        {"DATUMPP_", 'D', 8, 0},   {"DATUMZZ_", 'D', 8, 0},   {"ZUVA_", 'N', 7, 0},
        {"UUID_", 'C', 36, 0},     {"FLAG_", 'L', 1, 0},      {"ZNAK_", 'C', 1, 0},
    };
}

const frame::Register& NALOZI_REGISTER()
{
    // A function-local static set by a lambda that is called at once, so the Register is built on
    // the first call and every caller gets the same object.
    static const frame::Register reg = [] {
        frame::Register r;
        r.file = "NALOZI.DBF";
        r.what = "NALOGA";
        r.structure = NALOZI_STRUCTURE;
        r.unavailable = "LISTA RADNIH NALOGA";
        r.damaged_text = "OŠTEĆENA JE LISTA NALOGA;PONOVO STARTUJ PROGRAM";
        r.damaged_title = "OŠTEĆENA LISTA NALOGA";
        r.create = NALOZI_DBF;
        r.fill = DEMO_LISTA_NALOGA;
        // The frame's code and name are the designation and the barcode; a new row gets NOVI NALOG
        // and BARCOD in them.
        r.code_field = "NALOGO_";
        r.name_field = "NALOGB_";
        r.new_code = "NOVI NALOG";
        r.new_name = "BARCOD";
        // The finds use NALOGO_ for the designation and the accounting number NALOG_, not the
        // barcode.
        r.by_name = {"NALOGO_", 0, "Traži po oznaci", 20, "Nema oznake koji sadrži:"};
        r.by_code = {"NALOG_", 0, "Broj", 5, "Nema Broja koja sadrži:"};
        return r;
    }();
    return reg;
}

// The file name argument is ignored; the frame works on the register's own file.
bool NALOZI_DBF(const std::string& /*DBFajl*/, bool lPoruke)
{
    return frame::STRUCTURE_READY(NALOZI_REGISTER(), lPoruke);
}

} // namespace registers::orders
