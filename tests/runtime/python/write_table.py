"""Writes a dBASE III table in code page 1250 with python-dbf: three records, the second
deleted. Usage: write_table.py PATH"""
import datetime
import sys

import dbf

t = dbf.Table(sys.argv[1], "NAZIV_ C(20); KOL_ N(12,2); DATUM_ D; AKTIVAN_ L",
              dbf_type="db3", codepage="cp1250")
t.open(mode=dbf.READ_WRITE)
t.append(("ŽICA ČELIČNA", 12.5, datetime.date(2026, 3, 1), True))
t.append(("BOJA", 3, None, False))
t.append(("Đurđevak šećer", -7.25, datetime.date(2025, 12, 31), None))
dbf.delete(t[1])
t.close()
