// Data sets: the host program's work areas attached by name.
#include "reportengine/engine_entry.h"
#include "runtime/text.h"

using namespace reportengine;

// Name, work-area number, OEM flag, range flag (the range itself in tmp_Params).
extern "C" Q_DECL_EXPORT int SetWorkArea(const KeArg* a, int n)
{
    return run_entry("SetWorkArea", a, n, [&] {
        // Trimmed and upper-cased, so " kupci " and "KUPCI" name the same data set, matching the
        // upper-case keys of Engine::datasets.
        const std::string name = rt::UPPER(rt::ALLTRIM(arg_text(a, n, 0)));
        // The number is truncated, so 2.7 gives work area 2.
        const int area = static_cast<int>(arg_number(a, n, 1));
        // An empty name or an area of zero or below is refused: the error is kept, the answer is
        // 0, and the map stays as it was.
        if (name.empty() || area <= 0) {
            engine_error("SetWorkArea: neispravan skup podataka \"" + name + "\", " + std::to_string(area));
            return 0;
        }
        // Setting a name again replaces its area; a name never holds two areas.
        engine().datasets[name] = area;
        return 1;
    });
}

extern "C" Q_DECL_EXPORT int RemoveDataSet(const KeArg* a, int n)
{
    return run_entry("RemoveDataSet", a, n, [&] {
        // Uses the same trim and upper case as SetWorkArea so the names match; answers 0 when no
        // set has that name.
        return engine().datasets.erase(rt::UPPER(rt::ALLTRIM(arg_text(a, n, 0)))) > 0 ? 1 : 0;
    });
}

extern "C" Q_DECL_EXPORT int ClearDataSets(const KeArg* a, int n)
{
    return run_entry("ClearDataSets", a, n, [] {
        // Only the name-to-area map is emptied; the answer is always 1.
        engine().datasets.clear();
        return 1;
    });
}

extern "C" Q_DECL_EXPORT int SetMasterDetail(const KeArg* a, int n)
{
    // Through unsupported_call: the call is logged, "Nije podržano: SetMasterDetail" is kept for
    // "GetErrors" and the answer is 0.
    return unsupported_call("SetMasterDetail", a, n);
}

extern "C" Q_DECL_EXPORT int SetResyncPair(const KeArg* a, int n)
{
    return unsupported_call("SetResyncPair", a, n);
}

extern "C" Q_DECL_EXPORT int SetUserDataSet(const KeArg* a, int n)
{
    return unsupported_call("SetUserDataSet", a, n);
}

extern "C" Q_DECL_EXPORT int Resync(const KeArg* a, int n)
{
    return unsupported_call("Resync", a, n);
}

extern "C" Q_DECL_EXPORT int SetFieldAliases(const KeArg* a, int n)
{
    return unsupported_call("SetFieldAliases", a, n);
}

// No master-detail pairs or resync pairs are ever set, so there is nothing to clear.
extern "C" Q_DECL_EXPORT int ClearMasterDetail(const KeArg* a, int n)
{
    // Always answers 1, so a host that clears before setting up new pairs sees no failure.
    return run_entry("ClearMasterDetail", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int ClearResyncPair(const KeArg* a, int n)
{
    return run_entry("ClearResyncPair", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetADOConnectStr(const KeArg* a, int n)
{
    return unsupported_call("SetADOConnectStr", a, n);
}

extern "C" Q_DECL_EXPORT int SetADOConnectPartStr(const KeArg* a, int n)
{
    return unsupported_call("SetADOConnectPartStr", a, n);
}
