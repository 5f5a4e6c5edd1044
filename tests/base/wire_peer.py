"""Checks that the file holds the full sample dossier, then overwrites it with this library's own encoding of it."""
import datetime
import struct
import sys
from pathlib import Path

import msgpack


def record(name, **fields):
    return {"_type": f"Sample.{name}, Vantrel.Scorvex", **fields}


seen = datetime.datetime(2026, 1, 2, 3, 4, 5) - datetime.datetime(1, 1, 1)
dossier = record(
    "Dossier", Name="Иван", Score=5_000_000_000, Luck=struct.unpack("f", struct.pack("f", 0.35))[0], IsWanted=True,
    Temper=-1, Status=0x8000_0001, Sentence=900_000_000,
    Seen=msgpack.ExtType(40, struct.pack(">bq7x", 1, int(seen.total_seconds()) * 10_000_000)),
    Build="1.2.3", Cells=[3, -40000], Aliases=["b", "a"], Slots={7: "hat"},
    Next=record("MoveOrder", Priority=1, s=200),
    News=record("Rumour", Source="", Origin=record("Rumour", Source=None, Origin=None)),
    Extra={"z": [1, "two", None], "a": record("Rumour", Source="docks", Origin=None)})

file = Path(sys.argv[1])
received = msgpack.unpackb(file.read_bytes(), strict_map_key=False)
if repr(received) != repr(dossier):
    sys.exit(f"expected {dossier}\nreceived {received}")
file.write_bytes(msgpack.packb(dossier))
