#include "EditorTestSupport.h"

#include <thread>

using namespace zelindeuitest;

namespace
{
struct Counting : Zelinde_Ui_Refreshable
{
    explicit Counting (Zelinde_Ui_Refresher* r) : Zelinde_Ui_Refreshable (r) {}
    void refresh() override
    {
        ++count;
        if (action)
            std::exchange (action, nullptr)(); // once
    }
    int count = 0;
    std::function<void()> action;
};

using ZelindeRefresher = EditorFixture;
} // namespace

TEST_F (ZelindeRefresher, RegistrationChangesDuringATick)
{
    auto a = std::make_unique<Counting> (refresher);
    auto b = std::make_unique<Counting> (refresher);
    auto c = std::make_unique<Counting> (refresher);
    std::unique_ptr<Counting> d;
    EXPECT_EQ (refresher->size(), 3);

    // A deletes the last entry and registers a new one: the new one is refreshed in this pass.
    a->action = [&]
    {
        c.reset();
        d = std::make_unique<Counting> (refresher);
    };
    refresher->timerCallback();
    EXPECT_EQ (a->count, 1);
    EXPECT_EQ (b->count, 1);
    ASSERT_NE (d, nullptr);
    EXPECT_EQ (d->count, 1);

    // An entry that deletes itself ends its own life; the walk never reads past the end.
    d->action = [&] { d.reset(); };
    refresher->timerCallback();
    EXPECT_EQ (d, nullptr);
    EXPECT_EQ (refresher->size(), 2);
    refresher->timerCallback();
    EXPECT_EQ (a->count, 3);
    EXPECT_EQ (b->count, 3);

    // After the window emptied the list, destroying components leaves it empty.
    refresher->remove_all();
    a.reset();
    EXPECT_EQ (refresher->size(), 0);
    Counting stranger (refresher);
    refresher->remove (&stranger);
    refresher->remove (&stranger);
    EXPECT_EQ (refresher->size(), 0);
    b.reset();
    EXPECT_EQ (refresher->size(), 0);
}

TEST_F (ZelindeRefresher, RegistrationFromAnotherThreadWaitsForTheWalk)
{
    Counting first (refresher);
    std::unique_ptr<Counting> late;
    int size_after_wait = -1;
    std::thread other;
    first.action = [&]
    {
        other = std::thread ([&] { late = std::make_unique<Counting> (refresher); });
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        size_after_wait = refresher->size();
    };
    refresher->timerCallback();
    // Joined only here: inside the walk the registration waits.
    if (other.joinable())
        other.join();
    EXPECT_EQ (size_after_wait, 1);
    EXPECT_EQ (refresher->size(), 2);
    late.reset();
    EXPECT_EQ (refresher->size(), 1);
}

TEST_F (ZelindeRefresher, OneRefresherForEveryEditorOfAProcessor)
{
    EXPECT_EQ (processor->get_refresher(), refresher);
    EXPECT_EQ (refresher->look_and_feel, &processor->look_and_feel);
    EXPECT_EQ (refresher->synth_data, processor->get_synth_data());
    EXPECT_EQ (refresher->voice, processor->get_voice());
    EXPECT_FALSE (refresher->isTimerRunning());
}
