/*
 * Exercises AAX_CPacketDispatcher against a PostingController that records each PostPacket call,
 * together with a TestEffect holding three float parameters "a", "b" and "c". update() changes a
 * parameter's normalized value and then marks its packets dirty, so the next PostDirtyPackets pass
 * sees the new value. The tests cover posting only after a change, posting in parameter-id order,
 * which post's result is returned, a packet shared by two ids, failing and reentrant handlers, and
 * ids with no parameter. A last test checks how SPacketData grows.
 */
#include "tests/aax/RuntimeTestSupport.h"

#include <cstring>

namespace
{
using namespace tarnello::test;

// Records every post, and answers each field with a chosen code.
class PostingController : public AAX_VController
{
public:
    PostingController() : AAX_VController (nullptr) {}

    // The payload bytes are copied at once so later checks read exactly what was posted at that
    // moment. A field missing from answers gets AAX_SUCCESS.
    AAX_Result PostPacket (AAX_CFieldIndex field, const void* payload, uint32_t size) override
    {
        const auto* bytes = static_cast<const uint8_t*> (payload);
        posts.push_back ({ field, std::vector<uint8_t> (bytes, bytes + size) });
        const auto answer = answers.find (field);
        return answer != answers.end() ? answer->second : AAX_SUCCESS;
    }

    // Checks that the payload is exactly one float wide, then memcpy reads it without relying on
    // the vector's alignment. posts.at throws if index is past the last post.
    float floatPosted (size_t index) const
    {
        float value = 0.0f;
        EXPECT_EQ (posts.at (index).payload.size(), sizeof (float));
        std::memcpy (&value, posts.at (index).payload.data(), sizeof (float));
        return value;
    }

    // One entry per PostPacket call, in call order.
    std::vector<tarnello::host::PostedPacket> posts;
    // Field index to the result PostPacket returns for it. Fields not listed succeed.
    std::map<AAX_CFieldIndex, AAX_Result> answers;
};

class PacketDispatcher : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every parameter defaults to 0.0, which is why the first post of "a" carries 0.0f.
        for (const char* id : { "a", "b", "c" })
            effect.addParameter (new FloatParameter (id, AAX_CString (id), 0.0f, LinearTaper(), NumberDisplay()));
        dispatcher.Initialize (&controller, &effect);
    }

    void update (const char* id, double value)
    {
        AAX_IParameter* parameter = nullptr;
        // An ASSERT inside a void helper leaves only update(), not the test. If the lookup fails,
        // the value is not changed and nothing is marked dirty.
        ASSERT_EQ (effect.GetParameter (id, &parameter), AAX_SUCCESS);
        parameter->UpdateNormalizedValue (value);
        dispatcher.MarkPacketsDirty (id);
    }

    TestEffect effect { 0, false };
    PostingController controller;
    AAX_CPacketDispatcher dispatcher;
};

TEST_F (PacketDispatcher, PostsANewPacketOnceAndThenOnlyAfterAChange)
{
    dispatcher.RegisterPacket ("a", 3);
    // A newly registered packet is posted on the first pass even though nothing marked it dirty.
    // The second pass posts nothing.
    EXPECT_EQ (dispatcher.PostDirtyPackets(), AAX_SUCCESS);
    ASSERT_EQ (controller.posts.size(), 1u);
    EXPECT_EQ (controller.posts[0].field, 3u);
    EXPECT_EQ (controller.floatPosted (0), 0.0f);

    EXPECT_EQ (dispatcher.PostDirtyPackets(), AAX_SUCCESS);
    EXPECT_EQ (controller.posts.size(), 1u);

    // "b" has no registered packet, so marking it dirty must not post field 3 again.
    update ("b", 1.0); // no packet of its own
    dispatcher.PostDirtyPackets();
    EXPECT_EQ (controller.posts.size(), 1u);

    // Two updates before one pass give a single post carrying the latest value, 1.0.
    update ("a", 0.25);
    update ("a", 1.0);
    dispatcher.PostDirtyPackets();
    ASSERT_EQ (controller.posts.size(), 2u);
    EXPECT_EQ (controller.floatPosted (1), 1.0f);
}

TEST_F (PacketDispatcher, PostsInParameterIdOrderAndAnswersTheLastPost)
{
    dispatcher.RegisterPacket ("c", 7);
    dispatcher.RegisterPacket ("a", 5);
    dispatcher.RegisterPacket ("b", 6);
    // Registration order is c, a, b, but posts go out as a(5), b(6), c(7). The pass returns the
    // answer to the last post, field 7's success, so the earlier failures are not reported.
    controller.answers = { { 5, AAX_ERROR_POST_PACKET_FAILED }, { 6, AAX_ERROR_FIFO_FULL }, { 7, AAX_SUCCESS } };

    EXPECT_EQ (dispatcher.PostDirtyPackets(), AAX_SUCCESS);
    ASSERT_EQ (controller.posts.size(), 3u);
    EXPECT_EQ (controller.posts[0].field, 5u);
    EXPECT_EQ (controller.posts[1].field, 6u);
    EXPECT_EQ (controller.posts[2].field, 7u);

    update ("a", 0.5);
    // Only "a" is dirty now, so its failing post is the last one and its code is returned.
    EXPECT_EQ (dispatcher.PostDirtyPackets(), AAX_ERROR_POST_PACKET_FAILED);
}

TEST_F (PacketDispatcher, PostsAPacketFedByTwoIdsOncePerPass)
{
    // Both ids feed field 4. After both change, one post goes out carrying "a"'s value 0.5.
    dispatcher.RegisterPacket ("a", 4);
    dispatcher.RegisterPacket ("b", 4);
    dispatcher.PostDirtyPackets();
    update ("a", 0.5);
    update ("b", 0.75);
    dispatcher.PostDirtyPackets();
    ASSERT_EQ (controller.posts.size(), 2u);
    EXPECT_EQ (controller.floatPosted (1), 0.5f); // "a" comes first and clears the flag
}

// A handler that fails, and one that calls back into the dispatcher under its lock.
class Handlers
{
public:
    // Keeps a reference, so the dispatcher must outlive this object.
    explicit Handlers (AAX_CPacketDispatcher& dispatcher) : mDispatcher (dispatcher) {}

    AAX_Result fail (AAX_CPacket&)
    {
        ++calls;
        return AAX_ERROR_NULL_OBJECT;
    }
    // Marks its own id dirty while the dispatcher is posting, which checks that the lock can be
    // taken again on the same thread. The int32 7 then becomes the payload bytes 7,0,0,0 that the
    // test expects.
    AAX_Result reenter (AAX_CParamID id, AAX_CPacket& packet)
    {
        ++calls;
        mDispatcher.MarkPacketsDirty (id);
        packet.SetPayload<int32_t> (7);
        return AAX_SUCCESS;
    }

    int calls = 0;

private:
    AAX_CPacketDispatcher& mDispatcher;
};

TEST_F (PacketDispatcher, AFailingHandlerPostsNothingAndIsNotRetried)
{
    Handlers handlers (dispatcher);
    // A failing handler leaves PostDirtyPackets returning success, posts nothing, and is not
    // called again on the second pass.
    dispatcher.AddPacket ("a", 2, AAX_CPacketHandler<Handlers> (&handlers, &Handlers::fail));
    EXPECT_EQ (dispatcher.PostDirtyPackets(), AAX_SUCCESS);
    EXPECT_EQ (dispatcher.PostDirtyPackets(), AAX_SUCCESS);
    EXPECT_EQ (handlers.calls, 1);
    EXPECT_TRUE (controller.posts.empty());

    // With no handler object, Call answers AAX_ERROR_NULL_OBJECT.
    const AAX_CPacketHandler<Handlers> empty (nullptr, &Handlers::fail);
    AAX_CPacket packet (1);
    EXPECT_EQ (empty.Call ("a", packet), AAX_ERROR_NULL_OBJECT);
}

TEST_F (PacketDispatcher, AHandlerMayCallBackInOnTheSameThread)
{
    Handlers handlers (dispatcher);
    dispatcher.AddPacket ("a", 2, AAX_CPacketHandler<Handlers> (&handlers, &Handlers::reenter));
    EXPECT_EQ (dispatcher.PostDirtyPackets(), AAX_SUCCESS);
    EXPECT_EQ (handlers.calls, 1);
    ASSERT_EQ (controller.posts.size(), 1u);
    EXPECT_EQ (controller.posts[0].payload, (std::vector<uint8_t> { 7, 0, 0, 0 }));

    // The lock is free again for the next caller.
    AAX_COwnerAwareMutex::ScopedLock outer (dispatcher.GetLock());
    AAX_COwnerAwareMutex::ScopedLock inner (dispatcher.GetLock());
    EXPECT_EQ (dispatcher.MarkPacketsDirty ("a"), AAX_SUCCESS);
}

TEST_F (PacketDispatcher, SendsNothingForAParameterThatIsNotThere)
{
    // "gone" names no parameter in the effect, so registering it posts nothing.
    dispatcher.RegisterPacket ("gone", 2);
    EXPECT_EQ (dispatcher.PostDirtyPackets(), AAX_SUCCESS);
    EXPECT_TRUE (controller.posts.empty());

    AAX_CPacket packet (2);
    // No value can be written, so the packet stays empty and reading even byte 0 throws
    // std::out_of_range.
    EXPECT_EQ (dispatcher.GenerateSingleValuePacket ("gone", packet), AAX_ERROR_NULL_OBJECT);
    EXPECT_THROW (packet.Data().Get (0), std::out_of_range);
}

TEST (PacketData, GrowsWithZerosAndKeepsItsLeadingBytes)
{
    // Get(n) grows the buffer to n bytes, keeps the bytes already written and zero-fills the rest.
    AAX_CPacket::SPacketData data;
    auto* bytes = static_cast<uint8_t*> (data.Get (2));
    bytes[0] = 9;
    bytes[1] = 8;
    bytes = static_cast<uint8_t*> (data.Get (4));
    EXPECT_EQ (std::vector<uint8_t> (bytes, bytes + 4), (std::vector<uint8_t> { 9, 8, 0, 0 }));
}
} // namespace
