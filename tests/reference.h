#pragma once

// The examination's scoring restated from scratch for the tests, question by question, with no
// code shared with the program: a question is right when exactly its correct box is marked; a
// capped section counts at most its cap.
#include <algorithm>
#include <array>
#include <bitset>

namespace reference {

struct Scores {
    int standard = 0;
    int all = 0;
};

struct Range {
    int first, last, cap;
};

// The paper's sections; 99 stands for "no cap".
inline constexpr Range Sections[] = {{1, 15, 10}, {16, 48, 15}, {49, 56, 5}, {57, 58, 99},
                                     {59, 67, 6}, {68, 79, 99}, {80, 92, 10}};

// Right answers in section r: questions whose only marked box is the correct one.
// marks[n - 1] is box n; key[q - 1] is the correct choice of question q.
inline int rightAnswers(const Range &r, const std::bitset<368> &marks,
                        const std::array<int, 92> &key)
{
    int right = 0;
    for (int q = r.first; q <= r.last; ++q) {
        int marked = 0;
        bool correct = false;
        for (int c = 1; c <= 4; ++c) {
            if (marks[std::size_t((q - 1) * 4 + c - 1)]) {
                ++marked;
                correct = correct || c == key[std::size_t(q - 1)];
            }
        }
        right += marked == 1 && correct;
    }
    return right;
}

inline Scores score(const std::bitset<368> &marks, const std::array<int, 92> &key)
{
    Scores s;
    for (const Range &r : Sections) {
        const int right = rightAnswers(r, marks, key);
        s.all += right;
        s.standard += std::min(right, r.cap);
    }
    return s;
}

// Boxes run four to a question: box n is choice choiceOfBox(n) of question questionOfBox(n).
inline constexpr int questionOfBox(int n)
{
    return (n - 1) / 4 + 1;
}
inline constexpr int choiceOfBox(int n)
{
    return (n - 1) % 4 + 1;
}

// The key every shipped year has: 1, 2, 3, 4, 1, 2, ...
inline constexpr int shippedCorrectChoice(int question)
{
    return (question - 1) % 4 + 1;
}
inline constexpr int shippedCorrectBox(int question)
{
    return 4 * (question - 1) + shippedCorrectChoice(question);
}
inline constexpr bool isShippedCorrectBox(int n)
{
    return choiceOfBox(n) == shippedCorrectChoice(questionOfBox(n));
}
inline std::array<int, 92> shippedKey()
{
    std::array<int, 92> key{};
    for (int q = 1; q <= 92; ++q)
        key[std::size_t(q - 1)] = shippedCorrectChoice(q);
    return key;
}

} // namespace reference
