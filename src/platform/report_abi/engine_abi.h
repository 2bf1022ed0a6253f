#pragma once
// The calling convention at the boundary of the report engine library KORENDIR9.DLL.
// Every entry has the same C signature: positional arguments, each absent, a number
// or a UTF-8 text, and a number as the answer. The report binding binds the entries
// by name and calls them through this signature; values that are not plain numbers or
// texts travel as named call values of the runtime (tmp_Param, tmp_RetVal ...).

extern "C" {

enum KeArgKind {
    KE_ABSENT = 0,
    KE_NUMBER = 1,
    KE_TEXT = 2,
};

struct KeArg {
    int kind;            // KeArgKind
    double number;       // KE_NUMBER
    const char* text;    // KE_TEXT: UTF-8, zero-terminated
};

typedef int (*KeEntry)(const KeArg* args, int count);

} // extern "C"
