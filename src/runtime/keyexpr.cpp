/*
 * Parses a key expression's text into a tree of KeyNode and evaluates it against a record, giving
 * the key as bytes of a fixed length. KeyParser reads the text by recursive descent, and KeyExpr
 * keeps the resulting tree. KeyEval walks the tree either over a real record or over a blank one,
 * where every field is empty. The blank pass fixes the key's type, length and decimals before any
 * record is read. operands() reports whether the key is made only of fields, DTOS(field) and
 * STR(field…) so that it can be taken apart. numeric_key and seek_key turn values into bytes whose
 * byte order follows value order.
 */
#include "runtime/keyexpr.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "runtime/codepage.h"
#include "runtime/date.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace rt {

// One node of a parsed key expression.
struct KeyNode {
    // Only the members that belong to kind are set; the others keep their defaults.
    enum Kind { Field, Call, Number, Text, Concat } kind = Field;
    std::string name;             // field name or function name, upper case
    double number = 0;            // Number
    std::string text;             // Text (UTF-8)
    std::vector<KeyNode> args;    // Call arguments, Concat operands
};

namespace {

struct FunctionRule {
    const char* name;
    std::size_t min_args;
    std::size_t max_args;
};

// call() rejects any name not in this table, and checks the number of arguments against
// min_args..max_args; KeyEval::call relies on this and takes the last remaining name without
// checking it.
constexpr FunctionRule FUNCTIONS[] = {
    {"STR", 1, 3}, {"DTOS", 1, 1}, {"UPPER", 1, 1}, {"LEFT", 2, 2},
    {"SUBSTR", 2, 3}, {"TRIM", 1, 1}, {"ALLTRIM", 1, 1},
};

// Field and function names are compared upper case, so the case written in the expression does not
// matter.
std::string upper_ascii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool is_name_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A recursive-descent reader of the expression text:
//   expr := term { "+" term } ;  term := name | name "(" [expr {"," expr}] ")" | number | string | "(" expr ")"
class KeyParser {
public:
    // Keeps a reference to text, so text must outlive the parser; KeyExpr::parse uses it only
    // within the one call.
    explicit KeyParser(const std::string& text) : text_(text) {}

    KeyNode parse_all()
    {
        KeyNode node = expr(0);
        skip_blanks();
        // A complete expression followed by more text is an error: in "A B", A is parsed and the
        // parser stops before B.
        if (pos_ != text_.size())
            fail("višak teksta od mesta " + std::to_string(pos_ + 1));
        return node;
    }

private:
    static constexpr int MAX_NESTING = 64;

    [[noreturn]] void fail(const std::string& why) const
    {
        throw Error("Pogrešan izraz ključa \"" + text_ + "\" (" + why + ")", "", "INDEX");
    }

    void skip_blanks()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }

    bool take(char c)
    {
        skip_blanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    KeyNode expr(int depth)
    {
        // Depth grows only with parentheses and call arguments; a long "+" chain stays at one
        // depth. The 65th nested "(" fails.
        if (depth > MAX_NESTING)
            fail("preduboko ugnežđen");
        KeyNode first = term(depth);
        if (!take('+'))
            return first;
        // All "+" operands go into one flat Concat node: "A+B+C" becomes a Concat with three args,
        // not nested pairs.
        KeyNode cat;
        cat.kind = KeyNode::Concat;
        cat.args.push_back(std::move(first));
        do {
            cat.args.push_back(term(depth));
        } while (take('+'));
        return cat;
    }

    KeyNode term(int depth)
    {
        skip_blanks();
        if (pos_ >= text_.size())
            fail("izraz se prerano završava");
        const char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            // A parenthesised expression adds no node of its own, so "(A)" is the same tree as A
            // and counts as a bare field for def().
            KeyNode inner = expr(depth + 1);
            if (!take(')'))
                fail("nedostaje \")\"");
            return inner;
        }
        if (c == '"' || c == '\'')
            return quoted(c);
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
            return number();
        if (!is_name_char(c))
            fail(std::string("neočekivan znak '") + c + "'");
        const std::size_t start = pos_;
        while (pos_ < text_.size() && is_name_char(text_[pos_]))
            ++pos_;
        std::string name = upper_ascii(std::string_view(text_).substr(start, pos_ - start));
        // A name followed by "(" is a function call, otherwise a field reference; a leading digit
        // or '.' was already routed to number().
        if (!take('(')) {
            KeyNode field;
            field.kind = KeyNode::Field;
            field.name = std::move(name);
            return field;
        }
        return call(std::move(name), depth);
    }

    KeyNode call(std::string name, int depth)
    {
        const FunctionRule* rule = nullptr;
        for (const FunctionRule& r : FUNCTIONS)
            if (name == r.name)
                rule = &r;
        if (!rule)
            fail("nepoznata funkcija " + name);
        KeyNode node;
        node.kind = KeyNode::Call;
        node.name = std::move(name);
        // "F()" leaves args empty, and the count check below then rejects it for every function in
        // the table.
        if (!take(')')) {
            do {
                node.args.push_back(expr(depth + 1));
            } while (take(','));
            if (!take(')'))
                fail("nedostaje \")\" posle argumenata funkcije " + node.name);
        }
        if (node.args.size() < rule->min_args || node.args.size() > rule->max_args)
            fail("pogrešan broj argumenata funkcije " + node.name);
        return node;
    }

    KeyNode quoted(char quote)
    {
        // There are no escapes: the text ends at the next quote of the same kind, so the other
        // kind may appear inside, as in "it's".
        const std::size_t end = text_.find(quote, pos_ + 1);
        if (end == std::string::npos)
            fail("nezatvoren tekst");
        KeyNode node;
        node.kind = KeyNode::Text;
        node.text = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        return node;
    }

    KeyNode number()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
            ++pos_;
        KeyNode node;
        node.kind = KeyNode::Number;
        // strtod reads the longest valid prefix of the scanned digits and dots.
        node.number = std::strtod(text_.substr(start, pos_ - start).c_str(), nullptr);
        return node;
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

// The current record, or the blank record (every field empty) that fixes the key length.
class KeyEval {
public:
    // With blank set, fields are evaluated as their empty values (0, an empty Date, false, spaces
    // of the field's width) without reading the record.
    KeyEval(const std::string& text, const FieldSource& rec, bool blank) : text_(text), rec_(rec), blank_(blank) {}

    Value eval(const KeyNode& n) const
    {
        switch (n.kind) {
        case KeyNode::Field: return field(n.name);
        case KeyNode::Number: return n.number;
        case KeyNode::Text: return n.text;
        case KeyNode::Concat: return concat(n);
        case KeyNode::Call: return call(n);
        }
        return Value{};
    }

    // The field behind a bare-field expression, else nullptr.
    const FieldDef* def(const KeyNode& n) const
    {
        // Only a root that is a plain Field has a definition; a field wrapped in a call or a
        // concatenation does not.
        return n.kind == KeyNode::Field ? rec_.field_def(n.name) : nullptr;
    }

    [[noreturn]] void fail(const std::string& why) const
    {
        throw Error("Izraz ključa \"" + text_ + "\": " + why, "", "INDEX");
    }

private:
    const FieldDef& need_def(const std::string& name) const
    {
        const FieldDef* d = rec_.field_def(name);
        if (!d)
            fail("nema polja " + name);
        return *d;
    }

    Value field(const std::string& name) const
    {
        const FieldDef& d = need_def(name);
        switch (d.type) {
        case 'N':
            return blank_ ? 0.0 : as_number(rec_.field_value(name));
        case 'D':
            return blank_ ? Date() : as_date(rec_.field_value(name));
        case 'L':
            return blank_ ? false : as_logical(rec_.field_value(name));
        case 'C':
            // Character fields are padded to their declared length, so the blank pass yields the
            // field's full width, e.g. 20 spaces for C(20).
            return PADR(blank_ ? std::string() : as_text(rec_.field_value(name)), static_cast<std::size_t>(d.len));
        default:
            fail("polje " + name + " tipa " + std::string(1, d.type) + " ne može biti deo ključa");
        }
    }

    Value concat(const KeyNode& n) const
    {
        std::string out;
        for (const KeyNode& part : n.args) {
            const Value v = eval(part);
            // Every operand must already be text: DTOS(D)+NAME works, while a numeric field plus
            // NAME fails.
            if (!is_text(v))
                fail("\"+\" spaja samo tekst");
            out += std::get<std::string>(v);
        }
        return out;
    }

    std::string text_arg(const KeyNode& call, std::size_t i) const
    {
        const Value v = eval(call.args[i]);
        if (!is_text(v))
            fail(call.name + " traži tekst");
        return std::get<std::string>(v);
    }

    long number_arg(const KeyNode& call, std::size_t i) const
    {
        const Value v = eval(call.args[i]);
        if (!is_number(v))
            fail(call.name + " traži broj");
        // Rounds to the nearest integer, with halves rounded away from zero: 2.5 gives 3.
        return std::lround(std::get<double>(v));
    }

    Value call(const KeyNode& n) const
    {
        const std::string& f = n.name;
        if (f == "STR")
            return str(n);
        if (f == "DTOS") {
            const Value v = eval(n.args[0]);
            if (!is_date(v))
                fail("DTOS traži datum");
            return DTOS(std::get<Date>(v));
        }
        if (f == "UPPER")
            return UPPER(text_arg(n, 0));
        if (f == "LEFT")
            return LEFT(text_arg(n, 0), number_arg(n, 1));
        // The arity was checked by the parser, so args has either 2 or 3 entries here.
        if (f == "SUBSTR")
            return n.args.size() == 3 ? SUBSTR(text_arg(n, 0), number_arg(n, 1), number_arg(n, 2))
                                      : SUBSTR(text_arg(n, 0), number_arg(n, 1));
        if (f == "TRIM")
            return TRIM(text_arg(n, 0));
        return ALLTRIM(text_arg(n, 0));   // the parser admits no other name
    }

    // STR(n) takes a field's width and decimals, else 10 places; STR(n, len[, dec]).
    Value str(const KeyNode& n) const
    {
        const Value v = eval(n.args[0]);
        if (!is_number(v))
            fail("STR traži broj");
        const double x = std::get<double>(v);
        if (n.args.size() == 1) {
            // STR(AMOUNT) on a field N(8,2) formats as STR(x, 8, 2); with an argument that is not
            // a field, the width is 10 and there are no decimals.
            if (const FieldDef* d = def(n.args[0]))
                return STR(x, d->len, d->dec);
            return STR(x, 10, 0);
        }
        const long len = number_arg(n, 1);
        const long dec = n.args.size() == 3 ? number_arg(n, 2) : 0;
        // Explicit widths must lie within 1..255 and decimals within 0..15, else evaluation fails.
        if (len < 1 || len > 255 || dec < 0 || dec > 15)
            fail("pogrešna širina za STR");
        return STR(x, static_cast<int>(len), static_cast<int>(dec));
    }

    const std::string& text_;
    const FieldSource& rec_;
    bool blank_;
};

// The parsed expression; a default-constructed KeyExpr has none.
const KeyNode& parsed(const std::unique_ptr<KeyNode>& root)
{
    // A KeyExpr that is default-constructed or moved from has no tree; every use that evaluates
    // the expression throws here.
    if (!root)
        throw Error("Prazan izraz ključa", "", "INDEX");
    return *root;
}

std::string fit(std::string bytes, int len)
{
    // Pads with spaces or cuts to exactly len bytes.
    bytes.resize(static_cast<std::size_t>(len), ' ');
    return bytes;
}

std::string logical_key(bool b) { return b ? "T" : "F"; }

} // namespace

KeyExpr::KeyExpr() = default;
KeyExpr::~KeyExpr() = default;
KeyExpr::KeyExpr(KeyExpr&&) noexcept = default;
KeyExpr& KeyExpr::operator=(KeyExpr&&) noexcept = default;

// The copy is deep, so the tree is never shared between copies.
KeyExpr::KeyExpr(const KeyExpr& other)
    : text_(other.text_), root_(other.root_ ? std::make_unique<KeyNode>(*other.root_) : nullptr)
{
}

KeyExpr& KeyExpr::operator=(const KeyExpr& other)
{
    if (this != &other) {
        text_ = other.text_;
        root_ = other.root_ ? std::make_unique<KeyNode>(*other.root_) : nullptr;
    }
    return *this;
}

KeyExpr KeyExpr::parse(const std::string& text)
{
    KeyExpr k;
    k.text_ = text;
    // Parsing throws Error on bad text, so a KeyExpr with a half-built tree is never returned.
    k.root_ = std::make_unique<KeyNode>(KeyParser(text).parse_all());
    return k;
}

const std::string& KeyExpr::text() const { return text_; }

std::string KeyExpr::evaluate(const FieldSource& rec) const
{
    // The key length is taken again from a blank evaluation on each call.
    return evaluate(rec, key_length(rec));
}

std::string KeyExpr::evaluate(const FieldSource& rec, int key_len) const
{
    const KeyNode& root = parsed(root_);
    const KeyEval ev(text_, rec, false);
    const Value v = ev.eval(root);
    // A bare numeric field keeps its own decimals in the key; other numeric results are encoded
    // with 0 decimals.
    if (const FieldDef* d = ev.def(root); d && d->type == 'N')
        return numeric_key(as_number(v), key_len, d->dec);
    switch (type_letter(v)) {
    // Text is converted to CP1250 before fitting, so key_len counts bytes in that code page.
    case 'C': return fit(to_cp1250(std::get<std::string>(v)), key_len);
    case 'N': return numeric_key(std::get<double>(v), key_len, 0);
    case 'D': return fit(DTOS(std::get<Date>(v)), key_len);
    case 'L': return fit(logical_key(std::get<bool>(v)), key_len);
    default: ev.fail("nema vrednosti");
    }
}

namespace {

bool whole_number(const KeyNode& n, int& out)
{
    // Only literal whole numbers up to 255 qualify, so STR(F, 8.5) or STR(F, W) is not a simple
    // operand.
    if (n.kind != KeyNode::Number || n.number != std::floor(n.number) || n.number > 255)
        return false;
    out = static_cast<int>(n.number);
    return true;
}

bool operand(const KeyNode& n, KeyOperand& out)
{
    if (n.kind == KeyNode::Field) {
        out.kind = KeyOperand::Field;
        out.field = n.name;
        return true;
    }
    // Only calls whose first argument is a plain field can be simple operands; UPPER(NAME) and
    // TRIM(NAME) are not.
    if (n.kind != KeyNode::Call || n.args.empty() || n.args[0].kind != KeyNode::Field)
        return false;
    out.field = n.args[0].name;
    if (n.name == "DTOS") {
        out.kind = KeyOperand::Dtos;
        return true;
    }
    if (n.name != "STR")
        return false;
    out.kind = KeyOperand::Str;
    return (n.args.size() < 2 || whole_number(n.args[1], out.len)) &&
           (n.args.size() < 3 || whole_number(n.args[2], out.dec));
}

} // namespace

bool KeyExpr::operands(std::vector<KeyOperand>& out) const
{
    out.clear();
    if (!root_)
        return false;
    if (root_->kind != KeyNode::Concat) {
        out.emplace_back();
        // A key that is not a concatenation gives exactly one operand.
        return operand(*root_, out.back());
    }
    for (const KeyNode& part : root_->args) {
        out.emplace_back();
        // On failure out keeps the entries already added, so callers must go by the return value
        // and not by out.
        if (!operand(part, out.back()))
            return false;
    }
    return true;
}

char KeyExpr::key_type(const FieldSource& rec) const
{
    const KeyNode& root = parsed(root_);
    return type_letter(KeyEval(text_, rec, true).eval(root));
}

int KeyExpr::key_length(const FieldSource& rec) const
{
    const KeyNode& root = parsed(root_);
    const KeyEval ev(text_, rec, true);
    const Value v = ev.eval(root);
    // A bare field gives 8 for a date and the declared length otherwise, whatever the evaluated
    // value.
    if (const FieldDef* d = ev.def(root))
        return d->type == 'D' ? 8 : d->len;
    switch (type_letter(v)) {
    // A computed text key is as long as its blank evaluation, e.g. UPPER(NAME) for C(20) gives 20;
    // parts that cut text, such as TRIM, make this depend on the blank value, which fixed_length()
    // reports.
    case 'C': return static_cast<int>(to_cp1250(std::get<std::string>(v)).size());
    // A computed number gets 10, the same as STR's default width: the expression "1" has length
    // 10.
    case 'N': return 10;
    case 'D': return 8;
    default: return 1;
    }
}

namespace {

bool cut_to_text(const KeyNode& n)
{
    if (n.kind == KeyNode::Call && (n.name == "TRIM" || n.name == "ALLTRIM"))
        return true;
    // Searches the whole tree, so a TRIM nested inside any argument or operand makes the key
    // variable-length.
    return std::any_of(n.args.begin(), n.args.end(), cut_to_text);
}

} // namespace

bool KeyExpr::fixed_length() const { return !cut_to_text(parsed(root_)); }

int KeyExpr::key_decimals(const FieldSource& rec) const
{
    const KeyNode& root = parsed(root_);
    const KeyEval ev(text_, rec, true);
    if (const FieldDef* d = ev.def(root); d && d->type == 'N')
        return d->dec;
    return 0;
}

// Numbers are kept as their STR text with the leading blanks turned into zeros, so that
// positive keys sort by value. For a negative number the minus sign becomes a zero too and
// then every digit byte c becomes 92 - c (',' for 0 down to '#' for 9), below '0': all
// negatives sort before all positives, and a larger magnitude sorts lower; the decimal point
// stays in its column. A number too wide for the key sorts as the largest (all '9') or the
// smallest (all '#') number.
std::string numeric_key(double n, int key_len, int key_dec)
{
    if (key_len <= 0)
        return std::string();
    // -0.0 compares equal to 0 and is replaced by +0.0, so both encode alike.
    if (n == 0)
        n = 0.0;   // no negative zero
    std::string s = STR(n, key_len, key_dec);
    // A negative value whose STR text holds no nonzero digit (it rounds to zero) is encoded like
    // zero.
    const bool negative = n < 0 && s.find_first_of("123456789") != std::string::npos;
    // STR giving an empty string or one starting with '*' is treated as overflow here.
    if (s.empty() || s[0] == '*')
        return std::string(static_cast<std::size_t>(key_len), n < 0 ? '#' : '9');
    for (char& c : s) {
        // The blanks and '-' become '0' first, and in the same pass a negative's digits are
        // flipped. numeric_key(-12, 5, 0): "  -12" becomes ",,,+*", while 12 becomes "00012". -13
        // gives ",,,+)", which sorts below -12.
        if (c == ' ' || c == '-')
            c = '0';
        // '.' is not a digit and keeps its byte, so decimal points line up in every key.
        if (negative && c >= '0' && c <= '9')
            c = static_cast<char>(92 - c);
    }
    return s;
}

// Unlike evaluate, text is only cut to key_len and never padded, so a shorter value gives a prefix
// to search for; numbers are always encoded at full width. The key_type argument is not used.
std::string seek_key(const Value& v, char /*key_type*/, int key_len, int key_dec)
{
    std::string bytes;
    switch (type_letter(v)) {
    case 'C': bytes = to_cp1250(std::get<std::string>(v)); break;
    case 'N': return numeric_key(std::get<double>(v), key_len, key_dec);
    case 'D': bytes = DTOS(std::get<Date>(v)); break;
    case 'L': bytes = logical_key(std::get<bool>(v)); break;
    default: return std::string();
    }
    // A negative key_len leaves the bytes uncut.
    if (key_len >= 0 && bytes.size() > static_cast<std::size_t>(key_len))
        bytes.resize(static_cast<std::size_t>(key_len));
    return bytes;
}

} // namespace rt
