// scrambleText and its two directions.
#include "notify/Scramble.h"

#include <QRandomGenerator>

namespace skedo {
namespace {

void toggle(QByteArray& bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ 0x80U);
}

char randomDigit()
{
    return static_cast<char>('0' + QRandomGenerator::global()->bounded(1, 10));
}

QByteArray trimmedOfSpaces(const QByteArray& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QByteArray scrambleBytes(const QByteArray& plain)
{
    QByteArray out;
    out.reserve(plain.size() + 3);
    out.append(randomDigit());
    out.append(randomDigit());
    out.append(plain);
    out.append(randomDigit());
    toggle(out);
    return out;
}

QByteArray unscrambleBytes(const QByteArray& scrambled)
{
    const qsizetype length = scrambled.size() - 3;
    if (length <= 0)
        return {};
    QByteArray out = trimmedOfSpaces(scrambled).mid(2, length);
    toggle(out);
    return out;
}

QByteArray scrambleText(const QByteArray& text)
{
    if (text.isEmpty())
        return {};
    if (static_cast<unsigned char>(text[0]) < 128)
        return scrambleBytes(text);
    return unscrambleBytes(text);
}

} // namespace skedo
