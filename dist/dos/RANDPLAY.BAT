@echo off
rem Rotates KENEMY.DAT among the prepared KENEMY.1 to KENEMY.4, then starts
rem the game. Where the run left no KENEMY.DAT, or the game is not here, it
rem starts nothing and waits for a key, with the report on the screen.
if exist KENEMY.4 goto four
if exist KENEMY.3 goto three
RANDOMIZ 2
goto rotated
:three
RANDOMIZ 3
goto rotated
:four
RANDOMIZ 4
:rotated
echo.
if not exist KENEMY.DAT goto stop
if exist KESK.EXE goto game
echo KESK.EXE is not here: put your game's command in RANDPLAY.BAT.
:stop
pause
goto end
:game
KESK
:end
