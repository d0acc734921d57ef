#include "store/LibraryLocation.h"
#include "store/DaoException.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AddressCase {
    const char* name;
    std::string text;
    bool server;
    QString host;
    int port;
    QString database;
    QString user;
    QString password;
    QString options;
    std::string display;
};

class Addresses : public testing::TestWithParam<AddressCase> {};

TEST_P(Addresses, GiveWhatAConnectionNeedsAndShowNoPassword) {
    const AddressCase& c = GetParam();
    const CLibraryLocation location = CLibraryLocation::Parse(c.text);
    EXPECT_EQ(location.IsServer(), c.server);
    EXPECT_EQ(location.Host(), c.host);
    EXPECT_EQ(location.Port(), c.port);
    EXPECT_EQ(location.DatabaseName(), c.database);
    EXPECT_EQ(location.UserName(), c.user);
    EXPECT_EQ(location.Password(), c.password);
    EXPECT_EQ(location.ConnectOptions(), c.options);
    EXPECT_EQ(location.Display(), c.display);
    if (c.server) {
        // What is shown (and stored) names the same library, less the password.
        CLibraryLocation again = CLibraryLocation::Parse(location.Display());
        EXPECT_EQ(again.Display(), c.display);
        EXPECT_EQ(again.Host(), c.host);
        EXPECT_EQ(again.DatabaseName(), c.database);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Addresses,
    testing::Values(
        AddressCase{"HostAndDatabase", "postgresql://db.example.org/team", true, "db.example.org",
                    -1, "team", "", "", "sslmode='require'", "postgresql://db.example.org/team"},
        AddressCase{"ThisMachineByName", "postgresql://localhost:5433/team", true, "localhost",
                    5433, "team", "", "", "", "postgresql://localhost:5433/team"},
        AddressCase{"UserPortSslmode", "postgres://ann@10.0.0.5:5433/phrases?sslmode=require", true,
                    "10.0.0.5", 5433, "phrases", "ann", "", "sslmode='require'",
                    "postgresql://ann@10.0.0.5:5433/phrases?sslmode=require"},
        AddressCase{"PasswordIsUsedNotShown", "postgresql://ann:s%40cret@host/db", true, "host", -1,
                    "db", "ann", "s@cret", "sslmode='require'", "postgresql://ann@host/db"},
        AddressCase{"PasswordWithRawQuestionMark", "postgresql://ann:pa?ss@[::1]/db", true, "::1",
                    -1, "db", "ann", "pa?ss", "", "postgresql://ann@[::1]/db"},
        AddressCase{"SocketAsParameter", "postgresql:///lib?host=/run/my%20pg&port=6000", true,
                    "/run/my pg", 6000, "lib", "", "", "",
                    "postgresql:///lib?host=/run/my%20pg&port=6000"},
        AddressCase{"SocketEncodedAsHost", "postgresql://%2Ftmp%2Fpg/lib", true, "/tmp/pg", -1,
                    "lib", "", "", "", "postgresql:///lib?host=/tmp/pg"},
        AddressCase{"ParametersOverrideAndQuote",
                    "POSTGRESQL://h/x?user=bo&dbname=real&application_name=it's%20me&"
                    "password=pw",
                    true, "h", -1, "real", "bo", "pw",
                    "application_name='it\\'s me';sslmode='require'",
                    "postgresql://bo@h/real?application_name=it%27s%20me"},
        AddressCase{"IPv6", "postgresql://[::1]:5432/db", true, "::1", 5432, "db", "", "", "",
                    "postgresql://[::1]:5432/db"},
        AddressCase{"DefaultHost", "postgresql:///db", true, "", -1, "db", "", "", "",
                    "postgresql:///db"},
        AddressCase{"FilePath", "/home/ann/Work.blz", false, "", -1, "", "", "", "",
                    "/home/ann/Work.blz"},
        AddressCase{"RelativeFile", "libs/postgresql.blz", false, "", -1, "", "", "", "",
                    "libs/postgresql.blz"}),
    [](const testing::TestParamInfo<AddressCase>& param) { return std::string(param.param.name); });

struct MalformedCase {
    const char* name;
    std::string text;
    std::string message;
};

class MalformedAddresses : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedAddresses, AreRefusedSayingWhyWithoutThePassword) {
    try {
        CLibraryLocation::Parse(GetParam().text);
        FAIL() << "accepted";
    } catch (const CDaoException& error) {
        EXPECT_EQ(error.what(), GetParam().message);
        EXPECT_EQ(error.GetReason(), CDaoException::Reason::NotALibrary);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MalformedAddresses,
    testing::Values(
        MalformedCase{"NoDatabase", "postgresql://ann:pw@host",
                      "The library address \"postgresql://ann:*****@host\" is not valid: it "
                      "names no database (postgresql://host/database)."},
        MalformedCase{"NoSlashes", "postgresql:host/db",
                      "The library address \"postgresql:host/db\" is not valid: it must start "
                      "with \"postgresql://\"."},
        MalformedCase{"BadPort", "postgresql://host:99999/db",
                      "The library address \"postgresql://host:99999/db\" is not valid: "
                      "\"99999\" is not a port number."},
        MalformedCase{"BadHost", "postgresql://ho st/db",
                      "The library address \"postgresql://ho st/db\" is not valid: \"ho st\" is "
                      "not a host name."},
        MalformedCase{"RawAtInPassword", "postgresql://ann:p@ss@host/db",
                      "The library address \"postgresql://ann:*****@host/db\" is not valid: a "
                      "\"/\" or \"@\" in its user name or password, and an \"@\" after them, "
                      "must be written %2F or %40."},
        MalformedCase{"BadEscapeInPassword", "postgresql://ann:50%zz@host/db",
                      "The library address \"postgresql://ann:*****@host/db\" is not valid: "
                      "libpq can't read it."},
        MalformedCase{"SeveralHosts", "postgresql://a,b/db",
                      "The library address \"postgresql://a,b/db\" is not valid: a library is "
                      "on one server, not on several hosts."},
        MalformedCase{"UnknownParameter", "postgresql://h/db?sslmod=require&password=x",
                      "The library address \"postgresql://h/db?sslmod=require&password=*****\" "
                      "is not valid: invalid URI query parameter: \"sslmod\"."},
        MalformedCase{"BadSslmode", "postgresql://h/db?sslmode=always",
                      "The library address \"postgresql://h/db?sslmode=always\" is not valid: "
                      "\"always\" is not an sslmode."},
        MalformedCase{"Semicolon", "postgresql://h/db?application_name=a;b",
                      "The library address \"postgresql://h/db?application_name=a;b\" is not "
                      "valid: the value of \"application_name\" can't hold a \";\"."},
        MalformedCase{"ValuelessParameter", "postgresql://h/db?sslmode",
                      "The library address \"postgresql://h/db?sslmode\" is not valid: missing "
                      "key/value separator \"=\" in URI query parameter: \"sslmode\"."}),
    [](const testing::TestParamInfo<MalformedCase>& param) {
        return std::string(param.param.name);
    });

} // namespace
