"""Reads a dBASE table with an independent reader and prints it in a plain form:
   field NAME TYPE LEN DEC      one line per field
   rec DELETED v1|v2|...        live records first, then the deleted ones
Usage: read_table.py dbfread|dbf PATH"""
import sys


def show(v):
    if v is None:
        return "-"
    if isinstance(v, bool):
        return "T" if v else "F"
    if isinstance(v, (int, float)):
        return "%.4f" % float(v)
    if hasattr(v, "isoformat"):
        return v.isoformat()
    return str(v).rstrip()


def with_dbfread(path):
    from dbfread import DBF
    t = DBF(path, load=True)
    for f in t.fields:
        print("field", f.name, f.type, f.length, f.decimal_count)
    for deleted, recs in ((0, t.records), (1, t.deleted)):
        for r in recs:
            print("rec", deleted, "|".join(show(v) for v in r.values()))


def with_dbf(path):
    import dbf
    t = dbf.Table(path)
    t.open(mode=dbf.READ_ONLY)
    for name in t.field_names:
        info = t.field_info(name)
        print("field", name.upper(), chr(info.field_type), info.length, info.decimal)
    rows = [(1 if dbf.is_deleted(r) else 0, r) for r in t]
    for want in (0, 1):
        for deleted, r in rows:
            if deleted == want:
                print("rec", deleted, "|".join(show(v) for v in r))
    t.close()


if __name__ == "__main__":
    {"dbfread": with_dbfread, "dbf": with_dbf}[sys.argv[1]](sys.argv[2])
