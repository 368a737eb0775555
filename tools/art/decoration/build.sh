#!/bin/bash
# Draws every picture of the decoration station and writes its art.json.
set -e
cd "$(dirname "$0")"
rm -rf ../../../assets/Resources/GameImages/DecorationScene
for s in bg tables cake fruit sweets candles toppers sprinkles ui manifest; do python3 $s.py; done
