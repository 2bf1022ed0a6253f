/*
 * Fills an articles table with the 22 fixed demo rows and, for SP_ROBE, builds its index files.
 * DEMO_LISTA_ARTIKALA opens the table through USE_OR_NOTICE while an AreaKeeper is held. It then
 * appends a blank row for each entry of kArticles and lets write_article fill that row. The
 * register's index list is used only when the table is SP_ROBE, so a table under another name is
 * filled but not indexed. The rows are committed and the area closed before true is returned.
 */
#include "registers/articles/articles_demo.h"

#include "app/barcode_digits.h"
#include "app/table_open.h"
#include "registers/articles/articles_table.h"
#include "runtime/error.h"
#include "runtime/workarea.h"

namespace registers::articles {

namespace {

// Holds only the values that differ between rows; every other field gets the same value for all
// rows in write_article.
struct DemoArticle {
    const char* GRUP_;
    const char* ROBS_;
    const char* ROBN_;
    const char* MERA_;
    const char* MAGS_;
    const char* FLAG_;   // also STAT_
    const char* DOBS_;
    const char* DOBK_;
    const char* VEZA_;
    // These are the five prices, each written to the field of the same name.
    double CENA_FAK_, CENA_NAB_, CENA_VPR_, CENA_MPR_, CENA_PRO_;
};

// Rows 1, 2 and 20 to 22 carry "o" in FLAG_/STAT_ and no date; the others a blank and
// the date 18.11.2023.
const DemoArticle kArticles[] = {
    {"SR", "10001", "SIROVINE: ŽICA 5,5 mm", "TNE", "33", "o", "", "Čelična Žica Č45/d=5,5 mm", "SIROVINA",
     50000.00, 50000.00, 50000.00, 62500.00, 0.000},
    {"SR", "10002", "SIROVINE: ŽICA 2,5 mm", "TNE", "33", "o", "", "Čelična Žica Č45/d=2,5 mm", "SIROVINA",
     60000.00, 60000.00, 60000.00, 75000.00, 60000.000},
    {"MP", "56502", "DŽAK OW20 50x72x14", "KOM", "37", " ", "5991", "Vrećko papirna vreća 50", "AMBALAŽA",
     30.26, 30.26, 30.26, 38.00, 30.260},
    {"MP", "56507", "KARTON IZMEĐU PALETA", "KOM", "37", " ", "", "Karton 1200x1000x6,5 mm", "AMBALAŽA",
     116.30, 116.30, 116.30, 145.00, 116.300},
    {"MP", "56508", "KARTON ZA PALETU", "KOM", "37", " ", "", "Karton 1200x1000 5 mm", "AMBALAŽA",
     56.40, 56.40, 56.40, 71.00, 56.400},
    {"MP", "56513", "FOLIJA ZELENA PE", "KG", "37", " ", "6793", "Folija omotač za paletu", "AMBALAŽA",
     290.00, 290.00, 290.00, 363.00, 290.000},
    {"MP", "56514", "FOLIJA STREČ MAŠINSKA", "KG", "37", " ", "6793", "Folija omotač za paletu", "AMBALAŽA",
     327.00, 327.57, 327.57, 409.00, 327.570},
    {"MP", "56517", "PALETA DRVENA 950x1120 EU", "KOM", "37", " ", "", "Paleta drvena za 0.8 tona", "AMBALAŽA",
     1320.00, 1320.00, 1320.00, 1650.00, 1320.000},
    {"MP", "56519", "PALETA DRVENA 1000x1200", "KOM", "37", " ", "", "Paleta Drvena za 1 Tonu", "AMBALAŽA",
     1355.43, 1355.43, 1355.43, 1694.00, 1355.430},
    {"MP", "57018", "KONAC ZA DŽAKOVE", "KOM", "37", " ", "", "Konac za zatvaranje džaka", "AMBALAŽA",
     90.00, 90.00, 90.00, 113.00, 0.000},
    {"MP", "20001", "KONTAKT SPREJ Lemko", "KOM", "38", " ", "", "Sprej za lemljenje", "POTROŠNI MAT",
     654.55, 720.00, 720.00, 900.00, 720.000},
    {"MP", "20002", "KORUND NA PLATNU 116 mm", "KOM", "38", " ", "", "Šmirgl papir", "POTROŠNI MAT",
     108.33, 108.33, 108.33, 135.00, 108.330},
    {"MP", "20003", "KRPE ZA PROIZVODNJU", "KG", "38", " ", "", "Krpe za brisanje", "POTROŠNI MAT",
     125.00, 125.00, 125.00, 156.00, 125.000},
    {"MP", "20004", "LUBRIKANT Mazol 600", "KG", "38", " ", "", "Podmazivanje matrica", "POTROŠNI MAT",
     291.26, 320.39, 320.39, 400.00, 320.390},
    {"MP", "20005", "MREŽASTA ŠMIRGLA", "KOM", "38", " ", "", "Šmirgl papir", "POTROŠNI MAT",
     400.00, 400.00, 400.00, 500.00, 0.000},
    {"MP", "20006", "PASTA ZA RUKE Čistko 4000", "KOM", "38", " ", "", "Pasata za pranje ruku", "POTROŠNI MAT",
     1785.60, 1857.33, 1857.33, 2186.00, 1857.330},
    {"MP", "20007", "PASTA ZA LEMLJENJE 0,1 kg", "KG", "38", " ", "", "Pasta za lemljenje žice", "POTROŠNI MAT",
     2000.00, 2000.00, 2000.00, 2500.00, 0.000},
    {"GP", "40001", "PROIZVOD: VLAKNA  15/1 mm", "TNE", "96", " ", "", "Čelična vlakna Č45/d=1 mm", "GOTOV PROIZVOD",
     0.00, 0.00, 90000.00, 112500.00, 0.000},
    {"GP", "40002", "PROIZVOD: ABRAZIVI d=1 mm", "TNE", "96", " ", "", "Čelična sačma Č45/d=1 mm", "GOTOV PROIZVOD",
     0.00, 0.00, 80000.00, 100000.00, 0.000},
    {"PP", "30001", "POLUPROIZVOD: ŽICA 1.0 mm", "TNE", "97", "o", "", "Čelična žica Č45/d=1 mm", "POLUPROIZVOD",
     0.00, 0.00, 95000.00, 118750.00, 0.000},
    {"PP", "30002", "POLUPROIZVOD: ŽICA 2,5 mm", "TNE", "97", "o", "", "Čelična Žica Č45/d=2,5 mm", "POLUPROIZVOD",
     0.00, 0.00, 90000.00, 0.00, 0.000},
    {"SR", "10003", "SIROVINE: ŽICA 1.0 mm", "TNE", "33", "o", "", "Čelična žica Č45/d=1.0 mm", "SIROVINA",
     0.00, 0.00, 80000.00, 100000.00, 0.000},
};

// Writes into the current row of the current area, so the blank row must already be appended and
// current.
void write_article(const DemoArticle& a)
{
    // Only a flag of exactly one blank is dated; "o" or any other text gets the empty rt::Date().
    const bool dated = std::string(a.FLAG_) == " ";
    rt::FIELDPUT("GRUP_", std::string(a.GRUP_));
    rt::FIELDPUT("ROBS_", std::string(a.ROBS_));
    rt::FIELDPUT("ROBN_", std::string(a.ROBN_));
    // ROBK_ is derived from the article code by app::BARCOD rather than taken from the table
    // above.
    rt::FIELDPUT("ROBK_", app::BARCOD(a.ROBS_));
    rt::FIELDPUT("MERA_", std::string(a.MERA_));
    rt::FIELDPUT("TARI_", std::string(" "));
    rt::FIELDPUT("PPUP_", 20.0);
    rt::FIELDPUT("PPAP_", 0.0);
    rt::FIELDPUT("CENA_FAK_", a.CENA_FAK_);
    rt::FIELDPUT("CENA_NAB_", a.CENA_NAB_);
    rt::FIELDPUT("CENA_VPR_", a.CENA_VPR_);
    rt::FIELDPUT("CENA_MPR_", a.CENA_MPR_);
    rt::FIELDPUT("CENA_DEV_", 0.0);
    rt::FIELDPUT("ZALI_", 0.0);
    rt::FIELDPUT("DAT0_", dated ? rt::STOD("20231118") : rt::Date());
    rt::FIELDPUT("MAGS_", std::string(a.MAGS_));
    // Every demo row starts with the print mark "a", so FR_LISTA's marked test selects all of them
    // until the marks are cleared.
    rt::FIELDPUT("ZNAK_", std::string("a"));
    rt::FIELDPUT("FLAG_", std::string(a.FLAG_));
    rt::FIELDPUT("STAT_", std::string(a.FLAG_));
    rt::FIELDPUT("CENA_PRO_", a.CENA_PRO_);
    rt::FIELDPUT("OSNO_AKC_", 0.0);
    rt::FIELDPUT("ROK_", 0.0);
    rt::FIELDPUT("DOBS_", std::string(a.DOBS_));
    rt::FIELDPUT("DOBK_", std::string(a.DOBK_));
    rt::FIELDPUT("VEZA_", std::string(a.VEZA_));
    rt::FIELDPUT("NAME_", std::string());
}

} // namespace

bool DEMO_LISTA_ARTIKALA(const std::string& table)
{
    // Held for the whole call, so it is still in place when the index error below is thrown.
    rt::AreaKeeper keep;
    // When the table cannot be opened, nothing is appended and false is returned; the notice comes
    // from USE_OR_NOTICE.
    if (!app::USE_OR_NOTICE(table, "ARTIKLI", false))
        return false;
    // The rows are appended after any rows already in the table, in the order of kArticles.
    for (const DemoArticle& a : kArticles) {
        app::APPEND_BLANK();
        write_article(a);
    }
    // The register's indexes are made with the table: the ticket card finds the articles
    // by SP_ROBES.NTX also while another program has the table open.
    for (const frame::IndexFile& index :
         table == "SP_ROBE" ? SP_ROBE_REGISTER().indexes : std::vector<frame::IndexFile>{})
        if (!rt::INDEX_ON(index.key, index.ntx))
            throw rt::Error(rt::last_error(), index.ntx + ".NTX", "DEMO_LISTA_ARTIKALA");
    // This is reached only when every index was built. A failed INDEX_ON throws with the .NTX name
    // and skips both the commit and the close.
    rt::DBCOMMITALL();
    rt::DBCLOSEAREA();
    return true;
}

} // namespace registers::articles
