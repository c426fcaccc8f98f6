// The tests' own TLS certificate: one for 127.0.0.1 that signs itself (so it is its own
// authority), valid from 2000 to 2199, and its key. The loopback TLS servers of the tests present
// it; a client trusts it only when a test says so.
#pragma once
#include <QByteArray>

namespace testing_support {

inline const QByteArray kTestCertificate = "-----BEGIN CERTIFICATE-----\n"
                                           "MIIBXzCCAQagAwIBAgIUY9K8+cgCgksG1Zdo9FKOPRYDimswCgYIKoZIzj0EAwIw\n"
                                           "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTAwMDEwMTAwMDAwMFoYDzIxOTkxMjMx\n"
                                           "MDAwMDAwWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
                                           "PQMBBwNCAAQdk5OFf5nmbb0bpJSDYy6mdLPxMbiMa9v/VRcGN0SicQTh/Y1oltYC\n"
                                           "zo2ngrrnLccvfijfJEiYUuoGutUrvHyxozQwMjAPBgNVHREECDAGhwR/AAABMA8G\n"
                                           "A1UdEwEB/wQFMAMBAf8wDgYDVR0PAQH/BAQDAgKEMAoGCCqGSM49BAMCA0cAMEQC\n"
                                           "IHi+Pm4PVfCAOlz2qZ43zKiYk0iHmi3nBqBJB4cbQIMQAiBn5fv9lQ0aEuGcN1e9\n"
                                           "wTPni3SpqGc1NQ8ZH3LJ7OwKNw==\n"
                                           "-----END CERTIFICATE-----\n";
inline const QByteArray kTestKey = "-----BEGIN EC PRIVATE KEY-----\n"
                                   "MHcCAQEEICYe8GbYR+X34zPl3MEkMTPhraghrHRX6x0t0tDUYZeVoAoGCCqGSM49\n"
                                   "AwEHoUQDQgAEHZOThX+Z5m29G6SUg2MupnSz8TG4jGvb/1UXBjdEonEE4f2NaJbW\n"
                                   "As6Np4K65y3HL34o3yRImFLqBrrVK7x8sQ==\n"
                                   "-----END EC PRIVATE KEY-----\n";

} // namespace testing_support
