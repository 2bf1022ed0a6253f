// Index-key expressions: parsing, keys of the expressions the system indexes on, numeric
// key order and seek values.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "runtime/error.h"
#include "runtime/keyexpr.h"

namespace {

// A record of named fields, as a work area presents its current record.
struct MapRecord : rt::FieldSource {
    // Field definitions in the order they were added. field_def searches them in that order, so a
    // name added twice is found by its first definition, while values keeps only the last value
    // given.
    std::vector<rt::FieldDef> defs;
    std::map<std::string, rt::Value> values;

    // Returns *this so sample() can chain calls. The name is stored as given, so it is found only
    // when added in upper case, matching the upper_name that the lookups receive.
    MapRecord& add(const std::string& name, char type, int len, int dec, rt::Value v)
    {
        defs.push_back({name, type, len, dec});
        values[name] = std::move(v);
        return *this;
    }
    const rt::FieldDef* field_def(std::string_view upper_name) const override
    {
        for (const auto& d : defs)
            if (d.name == upper_name)
                return &d;
        // A name with no definition yields nullptr; no field named NOSUCH_ is ever added.
        return nullptr;
    }
    rt::Value field_value(std::string_view upper_name) const override
    {
        auto it = values.find(std::string(upper_name));
        // A missing field yields an empty Value rather than an error.
        return it == values.end() ? rt::Value{} : it->second;
    }
};

// One record carrying every field the system's index keys read.
MapRecord sample()
{
    MapRecord r;
    // These widths and decimals fix the expected key sizes. For example, MAS_ID_ is 10 wide, so
    // "M-01" appears as "M-01" plus six blanks, and MAT_QTU_ at 18,2 gives STR(MAT_QTU_) its 18
    // characters.
    r.add("SMENA_", 'N', 1, 0, 2.0)
        .add("SMEND_", 'D', 8, 0, rt::Date::from_ymd(2026, 3, 1))
        .add("MAS_ID_", 'C', 10, 0, std::string("M-01"))
        .add("ZUVA_", 'N', 7, 0, 7.0)
        .add("UUIDSMENE_", 'C', 36, 0, std::string("0f8fad5b-d9cb-469f-a165-70867728950e"))
        .add("UUID_", 'C', 36, 0, std::string("7c9e6679-7425-40de-944b-e07fc1f90ae7"))
        .add("REBROJ_", 'N', 1, 0, 3.0)
        .add("ROBS_", 'C', 5, 0, std::string("00012"))
        .add("ROBN_", 'C', 25, 0, std::string("žica čelična"))
        .add("FLAG_", 'L', 1, 0, true)
        .add("G0_", 'C', 1, 0, std::string("B"))
        .add("O0_", 'C', 1, 0, std::string("R"))
        .add("RNAZIV_", 'C', 50, 0, std::string("Đorđe Šević"))
        .add("ZBRINV_", 'C', 5, 0, std::string("00042"))
        .add("MASINA1_", 'C', 10, 0, std::string("M-02"))
        .add("MAT_QTU_", 'N', 18, 2, -12.5);
    return r;
}

std::string pad(std::string s, std::size_t n)
{
    // Pads with blanks or cuts to exactly n bytes. Expected keys of C fields reach the field width
    // this way.
    s.resize(n, ' ');
    return s;
}

struct KeyCase {
    const char* expr;
    // The exact bytes evaluate must return; its size is also the expected key_length.
    std::string key;   // code page 1250 bytes
    char type;
    int dec;
};

TEST(KeyExpr, KeysOfTheSystemsIndexes)
{
    // Code page 1250: Ž 8E, ž 9E, Č C8, č E8, Ć C6, ć E6, Š 8A, š 9A, Đ D0, đ F0.
    const std::string zica = "\x9E" "ica \xE8" "eli\xE8" "na";
    const std::string djordje = "\xD0" "or\xF0" "e \x8A" "evi\xE6";
    // Each expected key follows from sample(). For example, str(ZUVA_,3) of 7 gives two blanks and
    // "7", so MAS_ID_+str(ZUVA_,3) is the 10-wide "M-01" followed by those 3, making 13 bytes.
    const KeyCase cases[] = {
        {"str(SMENA_)+DTOS(SMEND_)+MAS_ID_", "2" "20260301" "M-01      ", 'C', 0},
        {"UUIDSMENE_", "0f8fad5b-d9cb-469f-a165-70867728950e", 'C', 0},
        {"UUID_", "7c9e6679-7425-40de-944b-e07fc1f90ae7", 'C', 0},
        {"REBROJ_", "3", 'N', 0},
        {"ZUVA_", "0000007", 'N', 0},
        {"MAS_ID_+str(ZUVA_,3)", "M-01        7", 'C', 0},
        {"DTOS(SMEND_)+STR(SMENA_,1)+MAS_ID_+str(ZUVA_,3)", "20260301" "2" "M-01        7", 'C', 0},
        {"DTOS(SMEND_)+STR(SMENA_)+MAS_ID_", "20260301" "2" "M-01      ", 'C', 0},
        {"ROBS_", "00012", 'C', 0},
        {"ROBN_", pad(zica, 25), 'C', 0},
        {"FLAG_", "T", 'L', 0},
        {"G0_+RNAZIV_", "B" + pad(djordje, 50), 'C', 0},
        {"ZBRINV_", "00042", 'C', 0},
        {"G0_+O0_+RNAZIV_", "BR" + pad(djordje, 50), 'C', 0},
        {"G0_+MASINA1_", "BM-02      ", 'C', 0},
        // The functions the evaluator offers besides, in mixed case.
        {"upper(ROBN_)", pad("\x8E" "ICA \xC8" "ELI\xC8" "NA", 25), 'C', 0},
        {"Left(robn_, 4)", "\x9E" "ica", 'C', 0},
        {"SUBSTR(ROBN_,6,7)", "\xE8" "eli\xE8" "na", 'C', 0},
        {"SUBSTR(ROBN_,6)", pad("\xE8" "eli\xE8" "na", 20), 'C', 0},
        {"STR(ZUVA_,5)+'-'+STR(MAT_QTU_,8,1)", "    7-   -12.5", 'C', 0},
        {"STR(MAT_QTU_)", "            -12.50", 'C', 0},
        {"MAT_QTU_", std::string(13, ',') + "+*.',", 'N', 2},
        // The length comes from the blank record: a trimmed part is cut or padded to it.
        {"ALLTRIM(ROBS_)+ROBN_", "00012" + zica + std::string(25 - 5 - 12, ' '), 'C', 0},
        {"TRIM(MAS_ID_)+(ZBRINV_)", "M-010", 'C', 0},
    };
    const MapRecord rec = sample();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.expr);
        const rt::KeyExpr k = rt::KeyExpr::parse(c.expr);
        // text() must give back the expression exactly as written, with its case and spaces kept.
        EXPECT_EQ(k.text(), c.expr);
        EXPECT_EQ(k.evaluate(rec), c.key);
        EXPECT_EQ(k.key_length(rec), static_cast<int>(c.key.size()));
        EXPECT_EQ(k.key_type(rec), c.type);
        EXPECT_EQ(k.key_decimals(rec), c.dec);
        // Evaluating with the key's own length as the width must leave the key unchanged, neither
        // cut nor padded.
        EXPECT_EQ(k.evaluate(rec, k.key_length(rec)), c.key);
    }
}

TEST(KeyExpr, BlankRecordKeys)
{
    MapRecord rec = sample();
    // Blank values for each kind: an empty date, empty text, zero and false.
    rec.values["SMEND_"] = rt::Date();
    rec.values["MAS_ID_"] = std::string();
    rec.values["SMENA_"] = 0.0;
    rec.values["FLAG_"] = false;
    // SMENA_ is 1 wide, so zero gives "0". The empty date gives 8 blanks and the empty MAS_ID_
    // gives 10, making 19 bytes in all.
    EXPECT_EQ(rt::KeyExpr::parse("str(SMENA_)+DTOS(SMEND_)+MAS_ID_").evaluate(rec), "0" + std::string(18, ' '));
    EXPECT_EQ(rt::KeyExpr::parse("FLAG_").evaluate(rec), "F");
    EXPECT_EQ(rt::KeyExpr::parse("SMEND_").evaluate(rec), std::string(8, ' '));
    // A blank date still keeps the key type 'D'.
    EXPECT_EQ(rt::KeyExpr::parse("SMEND_").key_type(rec), 'D');
}

TEST(KeyExpr, TextLongerThanTheFieldIsCut)
{
    MapRecord rec = sample();
    // Twelve characters go into a 10-wide field; the key is cut to the field width, not kept at
    // the value's length.
    rec.values["MAS_ID_"] = std::string("M-0123456789");
    EXPECT_EQ(rt::KeyExpr::parse("MAS_ID_").evaluate(rec), "M-01234567");
}

TEST(KeyExpr, ErrorsNameTheExpression)
{
    // Each text must fail in parse, and the error message must quote the text; the empty
    // expression is among them.
    const char* bad[] = {"", "FOO(ROBS_)", "ROBS_+", "STR(ZUVA_", "LEFT(ROBS_)", "ROBS_ ROBN_", "'abc", "STR(1,2,3,4)", "#"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            rt::KeyExpr::parse(text);
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + text + "\""), std::string::npos) << e.what();
        }
    }
    const MapRecord rec = sample();
    // These parse but must fail only when evaluated against the record: an unknown field, or a
    // value of a type the function or operator does not take.
    const char* wrong_at_run[] = {"NOSUCH_", "DTOS(ROBS_)", "UPPER(ZUVA_)", "ZUVA_+ROBS_", "STR(ROBS_)"};
    for (const char* text : wrong_at_run) {
        SCOPED_TRACE(text);
        const rt::KeyExpr k = rt::KeyExpr::parse(text);
        EXPECT_THROW(k.evaluate(rec), rt::Error);
    }
    try {
        // The message of this run-time failure must name the field that was not found.
        rt::KeyExpr::parse("NOSUCH_").evaluate(rec);
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find("NOSUCH_"), std::string::npos);
    }
}

TEST(KeyExpr, CopiesAreIndependent)
{
    rt::KeyExpr a = rt::KeyExpr::parse("ROBS_");
    // b is copied before a is reassigned, so b must still evaluate ROBS_.
    const rt::KeyExpr b = a;
    a = rt::KeyExpr::parse("ZBRINV_");
    const MapRecord rec = sample();
    EXPECT_EQ(b.evaluate(rec), "00012");
    EXPECT_EQ(a.evaluate(rec), "00042");
}

TEST(NumericKey, ByteOrderIsNumericOrder)
{
    // Ascending values, including negatives, zero and magnitudes beyond what width 7 with 2
    // decimals can hold.
    const double sorted[] = {-1e9, -999.99, -100, -12.5, -12.25, -1, -0.01, 0, 0.01, 1, 9.99, 12.25, 12.5, 100, 999.99, 1e9};
    std::vector<std::string> keys;
    for (double n : sorted)
        keys.push_back(rt::numeric_key(n, 7, 2));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(sorted[i]);
        EXPECT_EQ(keys[i].size(), 7u);
        if (i > 0) {
            // Byte comparison of neighbouring keys must follow numeric order, so index pages can
            // compare keys as bytes.
            EXPECT_LT(keys[i - 1], keys[i]);
        }
    }
    EXPECT_EQ(rt::numeric_key(12.5, 7, 2), "0012.50");
    EXPECT_EQ(rt::numeric_key(-12.5, 7, 2), ",,+*.',");
    // Negative zero gives the same key as zero.
    EXPECT_EQ(rt::numeric_key(-0.0, 3, 0), "000");
    EXPECT_EQ(rt::numeric_key(-0.001, 5, 2), "00.00");   // rounds to zero: no sign
    // Values too large for the width collapse to all nines, and values too far negative to a key
    // below every other key in the list, so order holds at both ends.
    EXPECT_EQ(rt::numeric_key(1e9, 7, 2), "9999999");
    EXPECT_EQ(rt::numeric_key(-1e9, 7, 2), "#######");
}

TEST(SeekKey, ValuesBecomeKeyBytes)
{
    // Text shorter than the key length is not padded, so a seek can match on a key prefix. The
    // next case shows longer text cut to 12 bytes.
    EXPECT_EQ(rt::seek_key(std::string("Ž"), 'C', 10, 0), "\x8E");
    EXPECT_EQ(rt::seek_key(std::string("20260301" "2M-01 and more"), 'C', 12, 0), "202603012M-0");
    EXPECT_EQ(rt::seek_key(7.0, 'N', 7, 0), "0000007");
    EXPECT_EQ(rt::seek_key(-3.0, 'N', 3, 0), ",,)");
    EXPECT_EQ(rt::seek_key(rt::Date::from_ymd(2026, 12, 31), 'D', 8, 0), "20261231");
    EXPECT_EQ(rt::seek_key(true, 'L', 1, 0), "T");
    // An empty Value gives an empty seek key whatever the key length.
    EXPECT_EQ(rt::seek_key(rt::Value{}, 'C', 5, 0), "");
}

} // namespace
