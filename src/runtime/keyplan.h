#pragma once
// Index keys copied straight from record bytes. A key made only of character fields,
// STR(numeric field) at the field's own width, and DTOS(date field), joined by "+", is the
// fields' stored bytes side by side: a number field already holds its STR text, a date field
// its DTOS text, a character field its code page 1250 key bytes. The plan says where each
// piece lies; a record whose bytes are not in that ordinary form (a blank number, an invalid
// date, a byte the code page leaves undefined) is left to the key evaluator. Not for code
// outside the runtime.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dbf_file.h"
#include "runtime/keyexpr.h"

namespace rt {

// A record's bytes as the key evaluator reads them, field by field.
class RecordBytes : public FieldSource {
public:
    RecordBytes(const DbfHeader& h, std::string_view record) : h_(h), record_(record) {}
    const FieldDef* field_def(std::string_view upper_name) const override;
    Value field_value(std::string_view upper_name) const override;

private:
    const DbfHeader& h_;
    std::string_view record_;
};

struct KeyPlanPiece {
    char type = 'C';     // the field's type: 'C' copied, 'N' number text, 'D' date text
    int offset = 0;      // of the field in the record
    int len = 0;         // of the key's piece
    int field_len = 0;   // of the field: 'N' to fewer places than the field holds is longer
    int dec = 0;
    std::string zero;    // 'N': the key text of a blank field (STR of zero)
    mutable char last_date[8] = {};   // 'D': the last bytes found a real date
    mutable bool last_real = false;
};

struct KeyPlan {
    std::vector<KeyPlanPiece> pieces;
};

// The plan of expr over a table with header h, when the key is key_len bytes of that kind;
// false when the evaluator has to compute the keys.
bool key_plan(const KeyExpr& expr, const DbfHeader& h, int key_len, KeyPlan& plan);

// The key of one record (record_len bytes) into out (key_len bytes); false when this record
// needs the evaluator.
bool key_from_record(const KeyPlan& plan, const char* record, char* out);

} // namespace rt
