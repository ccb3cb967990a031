# SPDX-License-Identifier: MIT
"""Servers that answer badly, with the real program. The forms of an answer are in tests/model/probe/tst_HealthChecker.cpp."""

import resource
import socket
import threading
import time

from faults import ANSWER, MS_BIND, Fault, mount

OK = ("healthy", 200)
UNREACHABLE = ("unreachable", None)


class Probes(Fault):
    def scripted(self, answer, connections=None):
        """A server of this process: calls `answer` with each connection and what came first on it."""
        listener = socket.create_server(("127.0.0.1", 0), backlog=200)
        self.addCleanup(listener.close)

        def serve():
            while True:
                try:
                    connection, _ = listener.accept()
                except OSError:
                    return
                with connection:
                    try:
                        request = connection.recv(65536)
                        if connections is not None:
                            connections.append(request)
                        answer(connection, request)
                    except OSError:
                        pass

        threading.Thread(target=serve, daemon=True).start()
        return listener.getsockname()[1]

    def health(self, **options):
        return self.health_by_port(self.listed(**options))

    def test_p1_two_hundred_servers_hang(self):
        _, silent = self.start_servers(200)
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.monotonic()
        self.assertEqual(self.health(), dict.fromkeys(silent, UNREACHABLE))
        self.assertLess(time.monotonic() - start, 15, "both requests of all at once")
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        self.assertLess(after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime, 1)

    def test_a_name_lookup_that_takes_long_delays_no_exit(self):
        (self.folder / "resolv.conf").write_text("nameserver 127.0.0.1\noptions timeout:30\n")
        mount(str(self.folder / "resolv.conf"), "/etc/resolv.conf", "none", "", MS_BIND)
        resolver = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.addCleanup(resolver.close)
        resolver.bind(("127.0.0.1", 53))
        _, ports = self.start_servers(1, b"HTTP/1.1 302 Found\r\nLocation: http://elsewhere.example/\r\n\r\n")
        self.assertEqual(self.health(timeout=20), {ports[0]: UNREACHABLE})
        self.assertIn(b"elsewhere", resolver.recv(4096), "it was looked up")

    def test_p2_p4_hostile_servers_beside_healthy_ones(self):
        _, good = self.start_servers(59, ANSWER)
        hostile = [self.start_servers(1, *answer)[1][0] for answer in (
            (b"HTTP/1.1 200 OK\r\n", b"X: y\r\n" * 500), (b"HTTP/1.1 200 OK\r\nX: ", b"y" * 4000),
            (b"HTTP/1.1 100 Continue\r\n\r\n", b"HTTP/1.1 100 Continue\r\n\r\n" * 50), (b"\0", b"\xff" * 4000))]
        bodies = [self.start_servers(1, *answer)[1][0] for answer in (
            (b"HTTP/1.1 200 OK\r\n\r\n", b"body" * 1000),
            (b"HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n\r\n", b"data: x\n\n"),
            (b"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n", b"\x1f\x8b\x08\0\0\0\0\0" * 500))]
        self.assertEqual(self.health(), dict.fromkeys(good + bodies, OK) | dict.fromkeys(hostile, UNREACHABLE))

    def test_p3_a_server_drips(self):
        def drip(connection, _):
            for byte in b"HTTP/1.1 200 OK\r\n":
                connection.send(bytes([byte]))
                time.sleep(0.4)
        port = self.scripted(drip)
        start = time.monotonic()
        self.assertEqual(self.health()[port], UNREACHABLE)
        self.assertGreater(time.monotonic() - start, 5.9, "3 s for each request")

    def test_p5_one_head_and_at_most_one_get(self):
        for greeting in (b"", b"SSH-2.0-x\r\n", b"-ERR unknown\r\n", b"\x15\x03\x01\0\x02\x02\x50", b"<html>"):
            requests = []
            port = self.scripted(lambda connection, _, greeting=greeting: connection.send(greeting), requests)
            self.assertEqual(self.health()[port], UNREACHABLE)
            self.assertEqual([request.split()[0] for request in requests], [b"HEAD", b"GET"], greeting)
        requests = []
        port = self.scripted(lambda connection, _: connection.send(b"HTTP/1.1 405 No\r\n\r\n"), requests)
        self.assertEqual(self.health()[port], ("healthy", 405))
        self.assertEqual(len(requests), 1)

    def test_p6_redirects(self):
        for location, most in ((b"/", 42), (b"ftp://127.0.0.1/", 2), (b"file:///etc/passwd", 2), (b"/\rX-Injected: 1", 2),
                               (b"/" + b"x" * 100_000, 2), (b"http://user:password@127.0.0.1:1/", 2)):
            requests = []
            answer = b"HTTP/1.1 302 Found\r\nLocation: " + location + b"\r\n\r\n"
            port = self.scripted(lambda connection, _, answer=answer: connection.sendall(answer), requests)
            self.assertEqual(self.health()[port], UNREACHABLE)
            self.assertLessEqual(len(requests), most)
            self.assertFalse([request for request in requests if b"Injected" in request or b"password" in request])

    def test_p7_the_server_dies_while_it_answers(self):
        server = self.start_servers(1)[0]
        threading.Timer(1, server.kill).start()
        self.assertEqual([state for state, _ in self.health().values()], ["unreachable"])

    def test_p8_the_surroundings_have_no_effect(self):
        requests = []
        port = self.scripted(lambda connection, _: connection.send(ANSWER), requests)
        home = self.folder / "home"
        home.mkdir()
        (home / ".netrc").write_text("machine 127.0.0.1 login a password b\n")
        (home / ".curlrc").write_text('user = "a:b"\n')
        proxies = {name: "http://127.0.0.1:1/" for name in ("http_proxy", "HTTP_PROXY", "all_proxy", "https_proxy")}
        self.assertEqual(self.health(env=proxies | {"HOME": str(home)})[port], OK)
        expected = f"HEAD / HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUser-Agent: Portolan\r\nAccept: */*\r\n\r\n"
        self.assertEqual(requests, [expected.encode()])

    def test_p9_no_ports_are_left(self):
        _, (port,) = self.start_servers(1, ANSWER)
        with open("/proc/sys/net/ipv4/ip_local_port_range", "r+") as file:
            before = file.read()
            file.seek(0)
            file.write(f"{port} {port}")
        try:
            self.assertEqual(self.health()[port], ("unknown", None))
        finally:
            with open("/proc/sys/net/ipv4/ip_local_port_range", "w") as file:
                file.write(before)

    def test_p10_it_does_not_list_itself(self):
        _, ports = self.start_servers(1, ANSWER)
        self.assertEqual(set(self.health()), set(ports))
