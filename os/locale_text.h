#pragma once
// Texts the plug-ins write or parse (value displays, stored files, settings) must not
// depend on the host process's locale: a host running with a comma-decimal LC_NUMERIC
// would otherwise turn "0.50" into "0,50" and fail to read back what it wrote.
// These helpers always use the "C" locale, per call and per thread, without touching
// the process-wide locale the host owns.

#include <cstdarg>
#include <cstddef>
#include <string>

namespace os
{

// snprintf in the "C" locale. Writes at most size bytes (always terminated when size > 0)
// and returns the length the whole text would have had, or -1 on a format error.
int FormatText(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int FormatTextV(char* out, size_t size, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

// The same, into a std::string of exactly the formatted length.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// strtod / strtof in the "C" locale: '.' is the decimal separator whatever the host set.
double ParseDouble(const char* text, char** end = nullptr);
float ParseFloat(const char* text, char** end = nullptr);
// strtol in the "C" locale: only ASCII white space and digits, whatever the host set.
long ParseLong(const char* text, char** end = nullptr, int base = 10);

} // namespace os
