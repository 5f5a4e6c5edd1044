"""Usage: convert_json.py bson|msgpack FILE. Replaces the JSON in FILE with the same document in that syntax."""
import importlib
import json
import pathlib
import sys

codec = importlib.import_module(sys.argv[1])
path = pathlib.Path(sys.argv[2])
document = json.loads(path.read_bytes())
path.write_bytes(codec.encode(document) if sys.argv[1] == "bson" else codec.packb(document))
