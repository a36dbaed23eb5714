#pragma once

#include <QtGlobal>

#include <array>
#include <optional>

namespace exam {

// An answer section: consecutive questions of which standard scoring counts at most `cap`
// correct answers. The two compulsory sections have no cap.
struct Section {
    qint32 firstQuestion;
    qint32 lastQuestion;
    std::optional<quint8> cap;

    constexpr qint32 count() const { return lastQuestion - firstQuestion + 1; }
};

inline constexpr qint32 SectionCount = 7;

// The paper's sections in question order; the candidate answers as many of a capped section's
// questions as its cap, and every question of the others: 60 of the 92.
inline constexpr std::array<Section, SectionCount> SectionTable{{
    {1, 15, 10},
    {16, 48, 15},
    {49, 56, 5},
    {57, 58, std::nullopt},
    {59, 67, 6},
    {68, 79, std::nullopt},
    {80, 92, 10},
}};

} // namespace exam
