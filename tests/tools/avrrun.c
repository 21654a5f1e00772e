/* Runs an AVR ELF on a simulated atmega328p at 16 MHz for a number of simulated
   milliseconds and writes what the program sent on UART0 to a file, byte for byte.
   Usage: avrrun <firmware.elf> <milliseconds> <output file> */
#include <simavr/avr_uart.h>
#include <simavr/sim_avr.h>
#include <simavr/sim_elf.h>
#include <simavr/sim_irq.h>

#include <stdio.h>
#include <stdlib.h>

static void uartByte(struct avr_irq_t* irq, uint32_t value, void* param)
{
    (void)irq;
    fputc((int)(value & 0xff), (FILE*)param);
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: avrrun <firmware.elf> <milliseconds> <output file>\n");
        return 2;
    }
    elf_firmware_t firmware = {{0}};
    if (elf_read_firmware(argv[1], &firmware) != 0) {
        fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    avr_t* avr = avr_make_mcu_by_name("atmega328p");
    if (!avr) {
        return 1;
    }
    avr_init(avr);
    firmware.frequency = 16000000;
    avr_load_firmware(avr, &firmware);
    avr->frequency = 16000000;

    FILE* out = fopen(argv[3], "wb");
    if (!out) {
        fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    /* The bytes go to the file alone, not to simavr's own console echo. */
    uint32_t flags = 0;
    avr_ioctl(avr, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
    flags &= ~AVR_UART_FLAG_STDIO;
    avr_ioctl(avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    avr_irq_register_notify(avr_io_getirq(avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT),
                            uartByte, out);

    const avr_cycle_count_t end = (avr_cycle_count_t)strtoul(argv[2], NULL, 10) * 16000u;
    int state = cpu_Running;
    while (avr->cycle < end && state != cpu_Done && state != cpu_Crashed) {
        state = avr_run(avr);
    }
    fclose(out);
    return state == cpu_Crashed ? 1 : 0;
}
