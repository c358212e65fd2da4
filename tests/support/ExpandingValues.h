#pragma once

// Values an archive holds in few bytes that stand for far more once read:
// attribute runs that alternate between two dictionaries, each archived once
// and then referred to by every run.
#include "platform/core/base/Value.h"
#include "platform/core/text/AttributedString.h"

namespace kqtest {

// A dictionary of the given number of entries "k0", "k1", … holding i * sign.
inline platform::Dictionary numberedDictionary(int entries, int sign)
{
    platform::Dictionary d;
    for (int i = 0; i < entries; ++i)
        d.setObject(QStringLiteral("k%1").arg(i), platform::Value::int32(i * sign));
    return d;
}

// One-character runs alternating between two dictionaries.
inline platform::AttributedString runsAlternatingBetween(const platform::Dictionary& a, const platform::Dictionary& b,
                                                         qint64 runs = 4000)
{
    platform::AttributedString s(QString(runs, QLatin1Char('r')));
    for (qint64 i = 0; i < runs; ++i)
        s.setAttributes(i % 2 ? a : b, platform::Range{i, 1});
    return s;
}

}  // namespace kqtest
