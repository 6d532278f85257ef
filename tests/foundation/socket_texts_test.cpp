/*
 * Tests the lookups from socket error numbers to texts and names, the message built for a failed
 * socket operation, and SNetsError, which reports its message and then throws itself.
 */
#include "foundation/socket_texts.h"

#include "support/recording_reporter.h"

#include <gtest/gtest.h>

namespace {

TEST(SocketTexts, ErrorTextsAndNamesAreSeparateTables)
{
    // The text table and the name table cover different numbers: 10094 has a name but no text. A
    // missing name gives a fixed fallback, not an empty result.
    EXPECT_EQ(SocketErrorText(10101), "Graceful shutdown in progress");
    EXPECT_EQ(SocketErrorText(0), "No error");
    EXPECT_EQ(SocketErrorText(11004), "No host data of that type was found");
    EXPECT_FALSE(SocketErrorText(10094).has_value());
    EXPECT_FALSE(SocketErrorText(1).has_value());

    EXPECT_EQ(SocketErrorName(10094), "WSAEDISCON");
    EXPECT_EQ(SocketErrorName(10013), "WSAEACCESS");
    EXPECT_EQ(SocketErrorName(10059), "Unknown error code");
    EXPECT_EQ(SocketErrorName(0), "Unknown error code");
}

TEST(SocketTexts, OperationTextCarriesTheErrorWhenThereIsOne)
{
    // With error 0 only the operation appears. Otherwise the number leads and the text follows
    // after a blank line, or nothing if the number has no text. An unknown operation gives
    // "Unknown error".
    EXPECT_EQ(SocketOperationErrorText(2, 0), "connect() error");
    EXPECT_EQ(SocketOperationErrorText(2, 10061), "10061.  connect() error\n\nConnection refused");
    EXPECT_EQ(SocketOperationErrorText(25, 10094), "10094.  WSAAsyncGetHostByName() error\n\n");
    EXPECT_EQ(SocketOperationErrorText(26, 0), "Unknown error");
    EXPECT_EQ(SocketOperationErrorText(-1, 0), "Unknown error");
}

TEST(SocketTexts, WinsockTextGivesTheNameAndTheKnownExplanation)
{
    EXPECT_EQ(WinsockErrorText(10004),
              "\nWSAEINTR\n(10004) Interrupted Function Call -- A blocking operation was cancelled. ");
    // Only some numbers carry an explanation after the name; 10061 gives the name alone.
    EXPECT_EQ(WinsockErrorText(10061), "\nWSAECONNREFUSED");
    EXPECT_EQ(WinsockErrorText(1), "\nUnknown error code");
}

TEST(SocketTexts, RaiseShowsTheOperationThenThrows)
{
    RecordingReporter reporter;
    SNetsError error(&reporter, 10060);
    try {
        // Raise must not return. The caught object carries the operation and the error number, and
        // the report with an empty caption is recorded before the throw.
        error.Raise(2);
        FAIL() << "Raise returned";
    } catch (const SNetsError& raised) {
        EXPECT_EQ(raised.Operation(), 2);
        EXPECT_EQ(raised.Error(), 10060);
    }
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "");
    EXPECT_EQ(reporter.boxes[0].text, "10060.  connect() error\n\nConnection timed out");
}

} // namespace
