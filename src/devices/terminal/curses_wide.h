#pragma once
// ncursesw as the terminal uses it: wide characters, and its functions as
// functions rather than macros. Included after every other header (and
// before <term.h>), since curses still defines many short macro names.

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>
