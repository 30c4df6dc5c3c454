// Leading-number reading of task fields.
#include "store/TextNumber.h"

#include <QString>

#include <algorithm>

namespace skedo {
namespace {
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

double leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    while (i < n && isAsciiDigit(text[i]))
        ++i;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isAsciiDigit(text[i]))
            ++i;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toString().toDouble(&ok);
    return ok ? value : 0.0;
}

bool readsAsOne(QStringView text)
{
    // The common cases without a conversion: the tick tests these flags for every due row.
    if (text == u"1")
        return true;
    if (text.isEmpty() || text == u"0")
        return false;
    return leadingNumber(text) == 1.0;
}

int leadingInteger(QStringView text)
{
    constexpr double kLimit = 1'000'000'000.0;
    return static_cast<int>(std::clamp(leadingNumber(text), -kLimit, kLimit));
}

} // namespace skedo
