#include "effect/framework/slash_conversion.h"

void ConvertSlashesToBackslashes(char* text)
{
    if (text == nullptr)
        return;
    for (; *text != '\0'; ++text)
        if (*text == '/')
            *text = '\\';
}
