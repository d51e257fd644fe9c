#pragma once
// A span of minutes as the road map and the lives popups write it: below an hour the minutes and the
// minutes word ("45m"); else the whole hours and the hours word, then, when minutes are left, a blank, the
// minutes and the minutes word ("1h", "1h 30m"). The words are the current language's "Time_hours" and
// "Time_minutes"; the result is the one parameter of "Time_short". The text is composed from the numbers and
// the two words, so a word holding the letter of the other unit stays whole.
#include <string>

// With the words of the current language; "h" and "m" while no language pack answers (none loaded yet, or
// the key missing from it).
std::string DurationText(int minutes);
std::string DurationText(int minutes, const std::string& hoursWord, const std::string& minutesWord);
