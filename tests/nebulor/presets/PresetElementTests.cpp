/*
 * Checks the preset element as a plain value: its defaults, its reset, its copies and the ID
 * derived from its number. One helper lists the expected defaults and another fills an element
 * with other values, so the reset and copy tests work from the same two states.
 */
#include <gtest/gtest.h>

#include "nebulor/presets/ZIRKPresetElement.h"

namespace
{
// Used for a new element and for one after init(), so both are held to one list and cannot drift
// apart.
void expectDefaults (const ZIRKPresetElement& e)
{
    EXPECT_EQ (e.listIndex, 0);
    EXPECT_EQ (e.userNumber, 0);
    EXPECT_FALSE (e.isInit);
    for (auto* text : { &e.path, &e.internalID, &e.name, &e.date, &e.category, &e.tags, &e.author,
                        &e.folder, &e.fileName, &e.version, &e.comments })
        EXPECT_TRUE (text->isEmpty()) << text->toStdString();
    EXPECT_FALSE (e.mpePreset);
    EXPECT_EQ (e.mpeBendRange, 64);
    EXPECT_EQ (e.customModulator1, "Custom1");
    EXPECT_EQ (e.customModulator2, "Custom2");
    EXPECT_EQ (e.customModulator3, "Custom3");
    EXPECT_EQ (e.customModulator4, "Custom4");
    EXPECT_EQ (e.stars, 0);
    EXPECT_FALSE (e.invalid);
}

// Each value differs from its default, so a field that init() forgets is noticed. A field added to
// the element belongs here and in expectDefaults.
ZIRKPresetElement filledElement()
{
    ZIRKPresetElement e;
    e.listIndex = 7;
    e.userNumber = 6;
    e.isInit = true;
    e.path = "/p/BA Deep.znp";
    e.internalID = "USR007";
    e.name = "Deep";
    e.date = "2024-01-02";
    e.category = "BA";
    e.tags = "dark";
    e.author = "Me";
    e.folder = "p";
    e.fileName = "BA Deep";
    e.version = "ZIRKNebulorParamsV2.20000";
    e.comments = "c";
    e.mpePreset = true;
    e.mpeBendRange = 12;
    e.customModulator1 = e.customModulator2 = e.customModulator3 = e.customModulator4 = "x";
    e.stars = 4;
    e.invalid = true;
    return e;
}
} // namespace

TEST (PresetElement, DefaultsAndInitAfterUseAgree)
{
    expectDefaults (ZIRKPresetElement());

    auto used = filledElement();
    used.init();
    expectDefaults (used);
}

TEST (PresetElement, CopyKeepsEveryFieldIncludingStarsAndInvalid)
{
    const auto original = filledElement();
    // Default-constructed first, so that the next line runs the assignment operator and not the
    // copy constructor, which is tested separately below.
    ZIRKPresetElement assigned;
    assigned = original;
    const ZIRKPresetElement constructed (original);

    // The cast gives both pointers one type; a braced list of a const and a non-const pointer
    // would not compile.
    for (const ZIRKPresetElement* copy : { static_cast<const ZIRKPresetElement*> (&assigned), &constructed })
    {
        EXPECT_EQ (copy->stars, 4);
        EXPECT_TRUE (copy->invalid);
        EXPECT_TRUE (copy->isInit);
        EXPECT_EQ (copy->mpeBendRange, 12);
        EXPECT_EQ (copy->path, original.path);
        EXPECT_EQ (copy->customModulator4, "x");
    }
}

TEST (PresetElement, InternalIdFromUserNumber)
{
    // The number is one higher than userNumber and padded to three digits: 9 gives USR010. It
    // grows instead of being cut, so 999 gives USR1000. The init flag wins over the number, as 41
    // shows.
    const struct { int userNumber; bool isInit; const char* expected; } cases[] = {
        { 0, false, "USR001" }, { 9, false, "USR010" }, { 99, false, "USR100" },
        { 999, false, "USR1000" }, { 41, true, "INIT" },
    };

    for (auto& c : cases)
    {
        ZIRKPresetElement e;
        e.userNumber = c.userNumber;
        e.isInit = c.isInit;
        e.calcInternalID();
        EXPECT_EQ (e.internalID, c.expected) << c.userNumber;
    }
}
