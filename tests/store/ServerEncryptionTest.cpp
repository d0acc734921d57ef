// A library address naming a server on another machine, answered by an
// impostor that refuses encryption and asks for the password in clear
// text, as anything on the way to the real server could.
#include "store/DaoException.h"
#include "store/LibraryConnection.h"
#include "store/LibraryLocation.h"
#include "store/LibraryOpener.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace {

// Whether the address ends with the way out it offers, ?sslmode=prefer: the
// impostor is given a password then, the proof that it would take one.
class ServerOnAnotherMachine : public testing::TestWithParam<bool> {};

TEST_P(ServerOnAnotherMachine, GetsAPasswordOnlyWhenTheAddressForgoesEncryption) {
    // 127.0.0.2 is none of the names this machine is known by.
    sockaddr_in local{AF_INET, 0, {htonl(0x7f000002)}, {}};
    socklen_t length = sizeof local;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&local), length), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);
    bool givenPassword = false;
    std::thread impostor([&] {
        for (int client; (client = ::accept(listener, nullptr, nullptr)) >= 0; ::close(client)) {
            char message[1024];
            for (ssize_t got;
                 !givenPassword && (got = ::recv(client, message, sizeof message, 0)) > 0;) {
                givenPassword = message[0] == 'p';
                // No to an encryption request (8 bytes); the start-up
                // message is answered "send your password in clear".
                (void)!(got == 8 ? ::write(client, "N", 1)
                                 : ::write(client, "R\0\0\0\x08\0\0\0\x03", 9));
            }
        }
    });
    try {
        OpenLibrary(CLibraryLocation::Parse(
            "postgresql://ann:secret@127.0.0.2:" + std::to_string(ntohs(local.sin_port)) +
            "/phrases" + (GetParam() ? "?sslmode=prefer" : "")));
        ADD_FAILURE() << "the impostor was taken for a library";
    } catch (const CDaoException& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.find("secret"), std::string::npos) << message;
        EXPECT_TRUE(GetParam() || message.find("?sslmode=prefer") != message.npos) << message;
    }
    ::shutdown(listener, SHUT_RDWR); // ends the impostor's wait for another client
    impostor.join();
    ::close(listener);
    EXPECT_EQ(givenPassword, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Addresses, ServerOnAnotherMachine, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) {
                             return row.param ? "SslmodePrefer" : "NoSslmode";
                         });

} // namespace
