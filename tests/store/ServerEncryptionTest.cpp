// A library address naming a server on another machine, answered by an
// impostor that refuses encryption and asks for the password in clear
// text, as anything on the way to the real server could.
#include "store/DaoException.h"
#include "store/LibraryConnection.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Speaks just enough of PostgreSQL's protocol, on 127.0.0.2 (not one of the
// names this machine is known by, so it counts as another machine), to be
// handed a password: no to encryption, then "send your password in clear".
class CImpostorServer {
public:
    CImpostorServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.2", &address.sin_addr);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "can't listen on 127.0.0.2: " << std::strerror(errno);
            return;
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    ~CImpostorServer() {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        ::close(m_listener);
    }

    CImpostorServer(const CImpostorServer&) = delete;
    CImpostorServer& operator=(const CImpostorServer&) = delete;

    int Port() const { return m_port; }
    bool WasGivenAPassword() const { return m_givenPassword; }

private:
    static constexpr std::uint32_t kSslRequest = 80877103;
    static constexpr std::uint32_t kGssEncryptionRequest = 80877104;

    void Serve() {
        while (!m_stop) {
            pollfd waiting{m_listener, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) {
                continue;
            }
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                Talk(client);
                ::close(client);
            }
        }
    }

    static bool Read(int socket, void* buffer, std::size_t size) {
        auto* bytes = static_cast<char*>(buffer);
        while (size > 0) {
            pollfd waiting{socket, POLLIN, 0};
            if (::poll(&waiting, 1, 5000) <= 0) {
                return false;
            }
            const ssize_t got = ::read(socket, bytes, size);
            if (got <= 0) {
                return false;
            }
            bytes += got;
            size -= static_cast<std::size_t>(got);
        }
        return true;
    }

    static std::uint32_t Number(const char* bytes) {
        std::uint32_t number = 0;
        std::memcpy(&number, bytes, sizeof number);
        return ntohl(number);
    }

    void Talk(int client) {
        for (;;) {
            // The client's first messages carry no type byte.
            char length[4];
            if (!Read(client, length, sizeof length) || Number(length) < 8 ||
                Number(length) > 10000) {
                return;
            }
            std::string body(Number(length) - 4, '\0');
            if (!Read(client, body.data(), body.size())) {
                return;
            }
            const std::uint32_t code = Number(body.data());
            if (code == kSslRequest || code == kGssEncryptionRequest) {
                (void)!::write(client, "N", 1);
                continue;
            }
            // The start-up message: ask for the password in clear text.
            const char clearTextPlease[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
            (void)!::write(client, clearTextPlease, sizeof clearTextPlease);
            char type = 0;
            if (Read(client, &type, 1) && type == 'p') {
                m_givenPassword = true;
            }
            return;
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_givenPassword{false};
    std::thread m_thread;
};

struct EncryptionCase {
    const char* name;
    const char* parameters;
    bool passwordSent;
};

class ServerOnAnotherMachine : public testing::TestWithParam<EncryptionCase> {};

TEST_P(ServerOnAnotherMachine, GetsAPasswordOnlyWhenTheAddressForgoesEncryption) {
    CImpostorServer impostor;
    const std::string address =
        "postgresql://ann:secret@127.0.0.2:" + std::to_string(impostor.Port()) + "/phrases" +
        GetParam().parameters;
    try {
        CLibraryConnection::OpenLibrary(address);
        ADD_FAILURE() << "the impostor was taken for a library";
    } catch (const CDaoException& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.find("secret"), std::string::npos) << message;
        if (!GetParam().passwordSent) {
            EXPECT_NE(message.find("offers no encrypted connection"), std::string::npos) << message;
            EXPECT_NE(message.find("?sslmode=prefer"), std::string::npos) << message;
        }
    }
    EXPECT_EQ(impostor.WasGivenAPassword(), GetParam().passwordSent);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ServerOnAnotherMachine,
    testing::Values(EncryptionCase{"NoSslmode", "", false},
                    EncryptionCase{"SslmodeRequire", "?sslmode=require", false},
                    // The way out the address offers, and the proof that
                    // the impostor would take a password.
                    EncryptionCase{"SslmodePrefer", "?sslmode=prefer", true}),
    [](const testing::TestParamInfo<EncryptionCase>& row) { return std::string(row.param.name); });

} // namespace
