/* Main source of the test board: USART1 carries the trace frames, SysTick counts
   milliseconds for the tick hook, and the main loop runs the kernel. */
#include "globaltype.h"
#include "task.h"

#define REG(address) (*(volatile uint32_t*)(address))
#define RCC_APB2ENR REG(0x40021018u)
#define GPIOA_CRH REG(0x40010804u)
#define USART1_SR REG(0x40013800u)
#define USART1_DR REG(0x40013804u)
#define USART1_BRR REG(0x40013808u)
#define USART1_CR1 REG(0x4001380Cu)
#define SYST_CSR REG(0xE000E010u)
#define SYST_RVR REG(0xE000E014u)
#define SYST_CVR REG(0xE000E018u)

#define CORE_CLOCK 24000000u
#define USART_SR_TXE (1u << 7)

static volatile uint32_t halTick = 0;

void SysTick_Handler(void)
{
    halTick++;
}

uint32_t HAL_GetTick(void)
{
    return halTick;
}

#include "stm.h"

static void uartSend(uint8_t* data, uint32_t len)
{
    uint32_t i;

    for (i = 0; i < len; i++) {
        while ((USART1_SR & USART_SR_TXE) == 0) {
        }
        USART1_DR = data[i];
    }
}

int main(void)
{
    /* Clocks for GPIOA and USART1, PA9 (TX) as alternate function push-pull. */
    RCC_APB2ENR |= (1u << 14) | (1u << 2);
    GPIOA_CRH = (GPIOA_CRH & ~(0xFu << 4)) | (0xBu << 4);
    /* 115200 baud 8N1, transmitter on. */
    USART1_BRR = CORE_CLOCK / 115200u;
    USART1_CR1 = (1u << 13) | (1u << 3);
    sysRegisterInfoPath(uartSend);

    /* 1 ms SysTick from the core clock. */
    SYST_RVR = CORE_CLOCK / 1000u - 1u;
    SYST_CVR = 0;
    SYST_CSR = 7;

    corvane_stm_tick();
    sysInit();
    for (;;) {
        sysRun();
        corvane_stm_tick();
    }
}
