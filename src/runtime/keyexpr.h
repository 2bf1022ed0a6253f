#pragma once
// Index-key expressions: the text an NTX header stores ("str(SMENA_)+DTOS(SMEND_)+MAS_ID_"),
// parsed once and evaluated against the current record of a table.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/structure.h"
#include "runtime/value.h"

namespace rt {

// What a key expression reads: the current record of a table.
class FieldSource {
public:
    virtual ~FieldSource() = default;
    virtual const FieldDef* field_def(std::string_view upper_name) const = 0;  // nullptr: no such field
    virtual Value field_value(std::string_view upper_name) const = 0;
};

struct KeyNode;

// One operand of a key made only of fields joined by "+": the field as it is, STR of the
// field, or DTOS of the field.
struct KeyOperand {
    enum Kind { Field, Str, Dtos } kind = Field;
    std::string field;   // upper case
    int len = -1;        // STR's width and decimals as written, -1 where not given
    int dec = -1;
};

class KeyExpr {
public:
    KeyExpr();
    ~KeyExpr();
    KeyExpr(const KeyExpr& other);
    KeyExpr& operator=(const KeyExpr& other);
    KeyExpr(KeyExpr&&) noexcept;
    KeyExpr& operator=(KeyExpr&&) noexcept;

    static KeyExpr parse(const std::string& text);       // throws rt::Error naming the text
    const std::string& text() const;
    std::string evaluate(const FieldSource& rec) const;  // key bytes in code page 1250, as stored in the NTX
    std::string evaluate(const FieldSource& rec, int key_len) const;  // the same with a known key length (faster)
    char key_type(const FieldSource& rec) const;         // 'C', 'N' or 'D' ('L' for a bare logical field)
    int key_length(const FieldSource& rec) const;        // from the fields' widths
    // Whether every record gives a value of that length: false when TRIM or ALLTRIM cut it
    // to the record's text.
    bool fixed_length() const;
    int key_decimals(const FieldSource& rec) const;
    // The operands when the expression is fields, STR(field[,n[,n]]) and DTOS(field) joined
    // by "+" (or one of them alone); false for anything else.
    bool operands(std::vector<KeyOperand>& out) const;

private:
    std::string text_;
    std::unique_ptr<KeyNode> root_;
};

// A seek value as key bytes (text: code page 1250, not padded, so a shorter value matches as a prefix).
std::string seek_key(const Value& v, char key_type, int key_len, int key_dec);

// A number as NTX key text of key_len bytes: byte order equals numeric order (negatives too).
std::string numeric_key(double n, int key_len, int key_dec);

} // namespace rt
