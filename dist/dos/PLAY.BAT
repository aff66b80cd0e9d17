@echo off
RANDOMIZ 4
if not exist KENEMY.DAT goto end
if exist KESK.EXE KESK
:end
