#!/bin/bash
# Regenerates the mixing, pouring and baking pictures and their art.json (each generator checks
# its geometry first). Mock-ups: PATH=<build>:$PATH /usr/bin/python3 mock.py [mixing|pouring|baking]
set -e
cd "$(dirname "$0")"
python3 mixing.py
(cd ../pouring && python3 pouring.py)
(cd ../baking && python3 baking.py)
echo built
