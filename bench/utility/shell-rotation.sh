#!/bin/sh
# The same job done with the system's tools, for comparison: drop the old
# backup, keep the live file as the backup, copy a variant chosen at random.
variants=${1:-2}
rm -f kenemy.bak
if [ -f kenemy.dat ]; then mv kenemy.dat kenemy.bak; fi
cp "kenemy.$(shuf -i 1-"$variants" -n 1)" kenemy.dat
