#!/bin/bash
# Redraws the final scene's, the more-games panel's and the parents' pictures with their art.json,
# and the app icons; with "mock", also the mock-ups in /tmp/dulcino_final. Needs svg2png on PATH.
set -e
cd "$(dirname "$0")/.."
python3 final/final.py
python3 moregames/moregames.py
python3 parents/parents.py
python3 icons.py
if [ "$1" = mock ]; then (cd final && python3 mock.py); fi
