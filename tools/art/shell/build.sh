#!/bin/bash
set -e
cd "$(dirname "$0")"
for s in buttons play logo bg title common hand rest; do python3 $s.py >/dev/null; done
echo built
