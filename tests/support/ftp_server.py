"""A real FTP server for the tests, on 127.0.0.1 only.

Usage: ftp_server.py ROOT [--tls CERT KEY] [--drop-data-after BYTES] [--no-rename-over]
                     USER:PASSWORD:PERM...
  --tls CERT KEY           explicit TLS, required for the login and for every data channel
  --drop-data-after BYTES  an upload's data channel is torn down (reset) once it has brought
                           BYTES, as when the link to the ship breaks; the transfer is
                           answered with 426
  --no-rename-over         a rename onto an existing file is refused with 550, as some
                           servers do
Prints "PORT <n>" once it listens; ends when its standard input closes (the test that started
it is done) or after five minutes at the latest.
"""
import os
import socket
import struct
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def dropping(base, limit):
    """A data channel that resets its connection once an upload has brought limit bytes."""

    class Dropping(base):
        def handle_read_event(self):
            base.handle_read_event(self)
            if self.receive and not self._closed and self.tot_bytes_received >= limit:
                # A reset, not an orderly end: the client's next send fails.
                self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                       struct.pack("ii", 1, 0))
                self.transfer_finished = False
                self._resp = ("426 Connection closed; transfer aborted.", lambda *args: None)
                self.close()

    return Dropping


def main():
    args = sys.argv[1:]
    root = args.pop(0)
    handler = FTPHandler
    dtp = DTPHandler
    drop_after = None
    no_rename_over = False
    while args and args[0].startswith("--"):
        option = args.pop(0)
        if option == "--tls":
            from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

            class DataChannel(TLS_DTPHandler):
                # pyftpdlib 1.5.7 closes a data channel whose TLS handshake starts before the
                # transfer command (as curl does); while the handshake runs it must stay
                # readable.
                def readable(self):
                    return self._ssl_accepting or TLS_DTPHandler.readable(self)

            handler = TLS_FTPHandler
            dtp = DataChannel
            handler.certfile = args.pop(0)
            handler.keyfile = args.pop(0)
            handler.tls_control_required = True
            handler.tls_data_required = True
        elif option == "--drop-data-after":
            drop_after = int(args.pop(0))
        elif option == "--no-rename-over":
            no_rename_over = True
        else:
            sys.exit("unknown option " + option)
    if drop_after is not None:
        dtp = dropping(dtp, drop_after)

    class Handler(handler):
        dtp_handler = dtp

        def ftp_RNTO(self, path):
            if no_rename_over and self._rnfr and os.path.exists(path):
                self._rnfr = None
                self.respond("550 Cannot create a file when that file already exists.")
                return
            return handler.ftp_RNTO(self, path)

    authorizer = DummyAuthorizer()
    for spec in args:
        user, password, perm = spec.split(":", 2)
        authorizer.add_user(user, password, root, perm=perm)
    Handler.authorizer = authorizer
    Handler.banner = "tidewell test server"
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT", server.socket.getsockname()[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    threading.Timer(300, lambda: os._exit(0)).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
